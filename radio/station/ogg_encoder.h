#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace quorvane::radio {

enum class Codec { vorbis, opus, flac };

struct EncoderSettings {
  Codec codec = Codec::vorbis;
  // Vorbis: oggenc's scale from 0 to 10; 5 is about 160 kbit/s, transparent
  // for most music.
  double vorbisQuality = 5.0;
  // Opus: kbit/s for both channels.
  int opusBitrate = 128;
};

// Turns the program's sound (16-bit stereo at 44100 Hz) into an Ogg stream
// that starts with its headers the moment the encoder is made. Each call
// appends the pages completed so far to `pages`.
//
// The title travels inside the stream, as Ogg does it: every title starts a
// new chained stream whose comments carry it, and Icecast shows the title of
// the chain it is sending. (Icecast takes no title updates from outside for
// Opus or FLAC, and for Vorbis it answers one by restarting the decoders in
// the middle of the sound, which every listener hears.)
class OggEncoder {
 public:
  virtual ~OggEncoder() = default;
  // Ends the current chain at this point of the sound and starts one titled
  // `title`; the first call starts the first chain.
  virtual bool startChain(const std::string& title, std::string& pages) = 0;
  // `frames` interleaved stereo frames; false when the encoder failed.
  virtual bool encode(const int16_t* samples, size_t frames, std::string& pages) = 0;
  // The last pages, the stream's end marked.
  virtual bool finish(std::string& pages) = 0;

  // Nothing, with `error` set, when the encoder cannot be set up.
  static std::unique_ptr<OggEncoder> create(const EncoderSettings& settings, std::string& error);
};

// The three kinds, for OggEncoder::create.
std::unique_ptr<OggEncoder> makeVorbisEncoder(double quality, std::string& error);
std::unique_ptr<OggEncoder> makeOpusEncoder(int bitrate, std::string& error);
std::unique_ptr<OggEncoder> makeFlacEncoder(std::string& error);

}  // namespace quorvane::radio
