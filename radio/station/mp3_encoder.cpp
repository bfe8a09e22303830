#include <lame/lame.h>

#include <algorithm>
#include <string>
#include <vector>

#include "score/audio_format.h"
#include "station/encoder.h"

namespace quorvane::radio {

namespace {

// What a decoder puts before the first sound of an MP3 stream besides the
// encoder's own delay: the synthesis filter's 528 frames and one.
constexpr int kDecoderDelayFrames = 529;

// Constant bit rate, joint stereo, for players that cannot play Ogg. A
// decoder hears the encoder's delay and its own before the first sound;
// that many frames are left out at the start, so that the sound it decodes
// stands where the Ogg streams' sound stands and every listener is on the
// same frame of the clock.
class Mp3Encoder : public Encoder {
 public:
  ~Mp3Encoder() override {
    if (lame_ != nullptr) lame_close(lame_);
  }

  bool start(int bitrate) {
    lame_ = lame_init();
    if (lame_ == nullptr) return false;
    lame_set_in_samplerate(lame_, kSampleRate);
    lame_set_out_samplerate(lame_, kSampleRate);
    lame_set_num_channels(lame_, kChannels);
    lame_set_mode(lame_, JOINT_STEREO);
    lame_set_VBR(lame_, vbr_off);
    lame_set_brate(lame_, bitrate);
    lame_set_quality(lame_, 2);
    // A live stream has no end to count, so no Xing/LAME header frame: it
    // would tell a decoder a length and padding that do not exist.
    lame_set_bWriteVbrTag(lame_, 0);
    if (lame_init_params(lame_) < 0) return false;
    framesToSkip_ = static_cast<size_t>(lame_get_encoder_delay(lame_) + kDecoderDelayFrames);
    return true;
  }

  bool encode(const int16_t* samples, size_t frames, std::string& bytes) override {
    const size_t skipped = std::min(frames, framesToSkip_);
    framesToSkip_ -= skipped;
    samples += 2 * skipped;
    frames -= skipped;
    if (frames == 0) return true;
    // LAME's own bound on what a call can write.
    buffer_.resize(frames * 5 / 4 + 7200);
    const int written =
        lame_encode_buffer_interleaved(lame_, const_cast<short*>(samples), static_cast<int>(frames),
                                       buffer_.data(), static_cast<int>(buffer_.size()));
    return append(written, bytes);
  }

  bool finish(std::string& bytes) override {
    buffer_.resize(7200);
    return append(lame_encode_flush(lame_, buffer_.data(), static_cast<int>(buffer_.size())),
                  bytes);
  }

 private:
  bool append(int written, std::string& bytes) {
    if (written < 0) return false;
    bytes.append(reinterpret_cast<const char*>(buffer_.data()), static_cast<size_t>(written));
    return true;
  }

  lame_t lame_ = nullptr;
  size_t framesToSkip_ = 0;
  std::vector<unsigned char> buffer_;
};

}  // namespace

std::unique_ptr<Encoder> makeMp3Encoder(int bitrate, std::string&, std::string& error) {
  auto encoder = std::make_unique<Mp3Encoder>();
  if (!encoder->start(bitrate)) {
    error = "the MP3 encoder refused its settings";
    return nullptr;
  }
  return encoder;
}

}  // namespace quorvane::radio
