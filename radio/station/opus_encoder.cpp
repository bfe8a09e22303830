#include <opus/opusenc.h>

#include <random>

#include "score/audio_format.h"
#include "station/encoder.h"

namespace quorvane::radio {

namespace {

// Comments holding one title.
class TitleComments {
 public:
  explicit TitleComments(const std::string& title) : comments_(ope_comments_create()) {
    ready_ = comments_ != nullptr && ope_comments_add(comments_, "TITLE", title.c_str()) == OPE_OK;
  }
  ~TitleComments() {
    if (comments_ != nullptr) ope_comments_destroy(comments_);
  }
  TitleComments(const TitleComments&) = delete;
  TitleComments& operator=(const TitleComments&) = delete;
  OggOpusComments* get() const { return ready_ ? comments_ : nullptr; }

 private:
  OggOpusComments* comments_;
  bool ready_ = false;
};

// Opus runs at 48 kHz: libopusenc resamples the 44100 Hz sound and makes
// the Ogg pages.
class OpusEncoder : public Encoder {
 public:
  ~OpusEncoder() override {
    out_ = nullptr;
    if (encoder_ != nullptr) ope_encoder_destroy(encoder_);
  }

  bool encode(const int16_t* samples, size_t frames, std::string& pages) override {
    out_ = &pages;
    const bool written =
        frames == 0 || ope_encoder_write(encoder_, samples, static_cast<int>(frames)) == OPE_OK;
    out_ = nullptr;
    return written;
  }

  bool finish(std::string& pages) override {
    out_ = &pages;
    const bool drained = ope_encoder_drain(encoder_) == OPE_OK;
    out_ = nullptr;
    return drained;
  }

  bool start(int bitrate, std::string& pages) {
    const TitleComments comments("quorvane");
    if (comments.get() == nullptr) return false;
    const OpusEncCallbacks callbacks{&OpusEncoder::write, &OpusEncoder::close};
    int status = OPE_OK;
    encoder_ = ope_encoder_create_callbacks(&callbacks, this, comments.get(), kSampleRate,
                                            kChannels, 0, &status);
    if (encoder_ == nullptr || status != OPE_OK) return false;
    // A page at least every 200 ms, so a station sends its sound in step with
    // the clock and not in bursts of a second.
    constexpr int kPageFrames = 9600;
    out_ = &pages;
    const bool started =
        ope_encoder_ctl(encoder_, OPUS_SET_BITRATE(bitrate * 1000)) == OPE_OK &&
        ope_encoder_ctl(encoder_, OPE_SET_MUXING_DELAY(kPageFrames)) == OPE_OK &&
        ope_encoder_ctl(encoder_, OPE_SET_DECISION_DELAY(kPageFrames)) == OPE_OK &&
        ope_encoder_ctl(
            encoder_, OPE_SET_SERIALNO(static_cast<int>(std::random_device()() >> 1))) == OPE_OK &&
        ope_encoder_flush_header(encoder_) == OPE_OK;
    out_ = nullptr;
    return started;
  }

 private:
  static int write(void* user, const unsigned char* bytes, opus_int32 size) {
    auto* self = static_cast<OpusEncoder*>(user);
    if (self->out_ == nullptr) return 1;
    self->out_->append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
    return 0;
  }
  static int close(void*) { return 0; }

  OggOpusEnc* encoder_ = nullptr;
  std::string* out_ = nullptr;
};

}  // namespace

std::unique_ptr<Encoder> makeOpusEncoder(int bitrate, std::string& bytes, std::string& error) {
  auto encoder = std::make_unique<OpusEncoder>();
  if (!encoder->start(bitrate, bytes)) {
    error = "the Opus encoder refused its settings";
    return nullptr;
  }
  return encoder;
}

}  // namespace quorvane::radio
