/*
 * Encodes 16-bit stereo into FLAC in Ogg through libFLAC, which delivers its output by callback.
 * FlacEncoder holds one FlacChain at a time and replaces it when a new title starts. Each
 * FlacChain call points out_ at the caller's string while libFLAC runs, and write appends the
 * bytes there.
 */
#include <FLAC/metadata.h>
#include <FLAC/stream_encoder.h>

#include <memory>
#include <random>
#include <vector>

#include "station/ogg_encoder.h"

namespace quorvane::radio {

namespace {

// One logical FLAC stream in Ogg, titled in its Vorbis comment block.
class FlacChain {
 public:
  // The encoder goes first because it keeps a pointer to the comment block, which libFLAC neither
  // copies nor frees.
  ~FlacChain() {
    if (encoder_ != nullptr) FLAC__stream_encoder_delete(encoder_);
    if (comments_ != nullptr) FLAC__metadata_object_delete(comments_);
  }

  bool start(const std::string& title, long serial, std::string& pages) {
    encoder_ = FLAC__stream_encoder_new();
    comments_ = FLAC__metadata_object_new(FLAC__METADATA_TYPE_VORBIS_COMMENT);
    FLAC__StreamMetadata_VorbisComment_Entry entry;
    // The entry's text is allocated by libFLAC; appending with copy false hands it to comments_,
    // which then frees it. The setters must all come before the init call, as libFLAC refuses them
    // afterwards.
    if (encoder_ == nullptr || comments_ == nullptr ||
        !FLAC__metadata_object_vorbiscomment_entry_from_name_value_pair(&entry, "TITLE",
                                                                        title.c_str()) ||
        !FLAC__metadata_object_vorbiscomment_append_comment(comments_, entry, false) ||
        !FLAC__stream_encoder_set_ogg_serial_number(encoder_, serial) ||
        !FLAC__stream_encoder_set_channels(encoder_, 2) ||
        !FLAC__stream_encoder_set_bits_per_sample(encoder_, 16) ||
        !FLAC__stream_encoder_set_sample_rate(encoder_, 44100) ||
        !FLAC__stream_encoder_set_compression_level(encoder_, 5) ||
        !FLAC__stream_encoder_set_streamable_subset(encoder_, true) ||
        !FLAC__stream_encoder_set_metadata(encoder_, &comments_, 1)) {
      return false;
    }
    // Set before init, which already writes the stream's headers through the callback.
    out_ = &pages;
    // With no seek callback libFLAC cannot go back to fill in the totals in its header, so the
    // output is strictly forward, as a live stream needs.
    const bool started =
        FLAC__stream_encoder_init_ogg_stream(encoder_, nullptr, &FlacChain::write, nullptr, nullptr,
                                             nullptr, this) == FLAC__STREAM_ENCODER_INIT_STATUS_OK;
    out_ = nullptr;
    return started;
  }

  bool encode(const int16_t* samples, size_t frames, std::string& pages) {
    // libFLAC takes 32-bit samples, so each 16-bit value is widened; wide_ keeps its storage from
    // call to call.
    wide_.assign(samples, samples + 2 * frames);
    out_ = &pages;
    // May add nothing to pages: libFLAC holds samples until a whole block is full.
    const bool encoded = FLAC__stream_encoder_process_interleaved(encoder_, wide_.data(),
                                                                  static_cast<unsigned>(frames));
    out_ = nullptr;
    return encoded;
  }

  bool finish(std::string& pages) {
    out_ = &pages;
    const bool finished = FLAC__stream_encoder_finish(encoder_);
    out_ = nullptr;
    return finished;
  }

 private:
  static FLAC__StreamEncoderWriteStatus write(const FLAC__StreamEncoder*, const FLAC__byte bytes[],
                                              size_t size, uint32_t, uint32_t, void* user) {
    auto* self = static_cast<FlacChain*>(user);
    // Outside a call there is no string to append to, so the write fails rather than using an old
    // pointer.
    if (self->out_ == nullptr) return FLAC__STREAM_ENCODER_WRITE_STATUS_FATAL_ERROR;
    self->out_->append(reinterpret_cast<const char*>(bytes), size);
    return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
  }

  FLAC__StreamEncoder* encoder_ = nullptr;
  FLAC__StreamMetadata* comments_ = nullptr;
  std::vector<FLAC__int32> wide_;
  std::string* out_ = nullptr;
};

// Lossless, so a listener's decoded sound can be compared with a render
// frame for frame.
class FlacEncoder : public OggEncoder {
 public:
  bool startChain(const std::string& title, std::string& pages) override {
    // The old chain's last pages go into the same string ahead of the new chain's headers.
    if (chain_ && !chain_->finish(pages)) return false;
    chain_ = std::make_unique<FlacChain>();
    // The shift leaves 31 bits, so the serial stays non-negative even where long has 32 bits.
    return chain_->start(title, static_cast<long>(serials_() >> 1), pages);
  }

  bool encode(const int16_t* samples, size_t frames, std::string& pages) override {
    // Sound that arrives before any title opens a chain under a default one.
    if (!chain_ && !startChain("quorvane", pages)) return false;
    return frames == 0 || chain_->encode(samples, frames, pages);
  }

  // With no chain begun there is nothing to end, and that counts as success.
  bool finish(std::string& pages) override { return !chain_ || chain_->finish(pages); }

 private:
  std::unique_ptr<FlacChain> chain_;
  std::mt19937 serials_{std::random_device()()};
};

}  // namespace

std::unique_ptr<OggEncoder> makeFlacEncoder(std::string& error) {
  std::string pages;
  // A throwaway chain shows at setup whether libFLAC accepts these settings; its headers are
  // dropped with pages.
  FlacChain trial;
  if (!trial.start("quorvane", 1, pages)) {
    error = "the FLAC encoder could not start (is libFLAC built with Ogg?)";
    return nullptr;
  }
  return std::make_unique<FlacEncoder>();
}

}  // namespace quorvane::radio
