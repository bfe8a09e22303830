#include <FLAC/metadata.h>
#include <FLAC/stream_encoder.h>

#include <memory>
#include <random>
#include <vector>

#include "score/audio_format.h"
#include "station/encoder.h"

namespace quorvane::radio {

namespace {

// One logical FLAC stream in Ogg. Lossless, so a listener's decoded sound
// can be compared with a render frame for frame.
class FlacEncoder : public Encoder {
 public:
  ~FlacEncoder() override {
    if (encoder_ != nullptr) FLAC__stream_encoder_delete(encoder_);
    if (comments_ != nullptr) FLAC__metadata_object_delete(comments_);
  }

  bool start(long serial, std::string& pages) {
    encoder_ = FLAC__stream_encoder_new();
    comments_ = FLAC__metadata_object_new(FLAC__METADATA_TYPE_VORBIS_COMMENT);
    FLAC__StreamMetadata_VorbisComment_Entry entry;
    if (encoder_ == nullptr || comments_ == nullptr ||
        !FLAC__metadata_object_vorbiscomment_entry_from_name_value_pair(&entry, "TITLE",
                                                                        "quorvane") ||
        !FLAC__metadata_object_vorbiscomment_append_comment(comments_, entry, false) ||
        !FLAC__stream_encoder_set_ogg_serial_number(encoder_, serial) ||
        !FLAC__stream_encoder_set_channels(encoder_, kChannels) ||
        !FLAC__stream_encoder_set_bits_per_sample(encoder_, 16) ||
        !FLAC__stream_encoder_set_sample_rate(encoder_, kSampleRate) ||
        !FLAC__stream_encoder_set_compression_level(encoder_, 5) ||
        !FLAC__stream_encoder_set_streamable_subset(encoder_, true) ||
        !FLAC__stream_encoder_set_metadata(encoder_, &comments_, 1)) {
      return false;
    }
    out_ = &pages;
    const bool started = FLAC__stream_encoder_init_ogg_stream(
                             encoder_, nullptr, &FlacEncoder::write, nullptr, nullptr, nullptr,
                             this) == FLAC__STREAM_ENCODER_INIT_STATUS_OK;
    out_ = nullptr;
    return started;
  }

  bool encode(const int16_t* samples, size_t frames, std::string& pages) override {
    if (frames == 0) return true;
    wide_.assign(samples, samples + 2 * frames);
    out_ = &pages;
    const bool encoded = FLAC__stream_encoder_process_interleaved(encoder_, wide_.data(),
                                                                  static_cast<unsigned>(frames));
    out_ = nullptr;
    return encoded;
  }

  bool finish(std::string& pages) override {
    out_ = &pages;
    const bool finished = FLAC__stream_encoder_finish(encoder_);
    out_ = nullptr;
    return finished;
  }

 private:
  static FLAC__StreamEncoderWriteStatus write(const FLAC__StreamEncoder*, const FLAC__byte bytes[],
                                              size_t size, uint32_t, uint32_t, void* user) {
    auto* self = static_cast<FlacEncoder*>(user);
    if (self->out_ == nullptr) return FLAC__STREAM_ENCODER_WRITE_STATUS_FATAL_ERROR;
    self->out_->append(reinterpret_cast<const char*>(bytes), size);
    return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
  }

  FLAC__StreamEncoder* encoder_ = nullptr;
  FLAC__StreamMetadata* comments_ = nullptr;
  std::vector<FLAC__int32> wide_;
  std::string* out_ = nullptr;
};

}  // namespace

std::unique_ptr<Encoder> makeFlacEncoder(std::string& bytes, std::string& error) {
  auto encoder = std::make_unique<FlacEncoder>();
  if (!encoder->start(static_cast<long>(std::random_device()() >> 1), bytes)) {
    error = "the FLAC encoder could not start (is libFLAC built with Ogg?)";
    return nullptr;
  }
  return encoder;
}

}  // namespace quorvane::radio
