#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "score/audio_format.h"

namespace quorvane::radio {

enum class Codec { vorbis, opus, flac, mp3 };

struct EncoderSettings {
  Codec codec = Codec::vorbis;
  // Vorbis: oggenc's scale from 0 to 10; 5 is about 160 kbit/s, transparent
  // for most music.
  double vorbisQuality = 5.0;
  // Opus: kbit/s for both channels.
  int opusBitrate = 128;
  // MP3: kbit/s for both channels, constant.
  int mp3Bitrate = 192;
};

// Ogg Vorbis, Opus and FLAC in Ogg; MP3 is a stream of frames of its own.
inline bool isOgg(Codec codec) {
  return codec != Codec::mp3;
}

// The encoders take the sound as left and right interleaved.
static_assert(kChannels == 2, "the encoders are stereo");

// Turns the program's sound (16-bit stereo at 44100 Hz) into one continuous
// stream that starts with its headers the moment the encoder is made. Each
// call appends the bytes completed so far to `bytes`.
//
// A stream is never cut into a chain of streams, one per title: decoders
// start a new Vorbis chain a few milliseconds off, so a listener would hear
// a skip at every join and drift ahead of the clock. The titles travel
// beside the sound instead (see IcecastSender::setTitle).
class Encoder {
 public:
  virtual ~Encoder() = default;
  // `frames` interleaved stereo frames; false when the encoder failed.
  virtual bool encode(const int16_t* samples, size_t frames, std::string& bytes) = 0;
  // The last bytes, the stream's end marked.
  virtual bool finish(std::string& bytes) = 0;

  // Nothing, with `error` set, when the encoder cannot be set up. Its first
  // bytes are in `bytes`.
  static std::unique_ptr<Encoder> create(const EncoderSettings& settings, std::string& bytes,
                                         std::string& error);
};

// The kinds, for Encoder::create.
std::unique_ptr<Encoder> makeVorbisEncoder(double quality, std::string& bytes, std::string& error);
std::unique_ptr<Encoder> makeOpusEncoder(int bitrate, std::string& bytes, std::string& error);
std::unique_ptr<Encoder> makeFlacEncoder(std::string& bytes, std::string& error);
std::unique_ptr<Encoder> makeMp3Encoder(int bitrate, std::string& bytes, std::string& error);

}  // namespace quorvane::radio
