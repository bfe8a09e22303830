#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <memory>
#include <random>

#include "station/ogg_encoder.h"

namespace quorvane::radio {

namespace {

void appendPage(const ogg_page& page, std::string& pages) {
  pages.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
  pages.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

// One logical Vorbis stream: its headers, its sound, its end.
class VorbisChain {
 public:
  ~VorbisChain() {
    if (streamReady_) ogg_stream_clear(&stream_);
    if (blockReady_) vorbis_block_clear(&block_);
    if (dspReady_) vorbis_dsp_clear(&dsp_);
    vorbis_comment_clear(&comment_);
    vorbis_info_clear(&info_);
  }

  bool start(double quality, const std::string& title, uint32_t serial, std::string& pages) {
    vorbis_info_init(&info_);
    vorbis_comment_init(&comment_);
    if (vorbis_encode_init_vbr(&info_, 2, 44100, static_cast<float>(quality / 10.0)) != 0) {
      return false;
    }
    vorbis_comment_add_tag(&comment_, "TITLE", title.c_str());
    dspReady_ = vorbis_analysis_init(&dsp_, &info_) == 0;
    blockReady_ = dspReady_ && vorbis_block_init(&dsp_, &block_) == 0;
    streamReady_ = ogg_stream_init(&stream_, static_cast<int>(serial)) == 0;
    if (!blockReady_ || !streamReady_) return false;
    ogg_packet identification;
    ogg_packet comments;
    ogg_packet codebooks;
    vorbis_analysis_headerout(&dsp_, &comment_, &identification, &comments, &codebooks);
    ogg_stream_packetin(&stream_, &identification);
    ogg_stream_packetin(&stream_, &comments);
    ogg_stream_packetin(&stream_, &codebooks);
    // The headers end on a page of their own, as players and Icecast expect.
    ogg_page page;
    while (ogg_stream_flush(&stream_, &page) != 0) appendPage(page, pages);
    return true;
  }

  bool encode(const int16_t* samples, size_t frames, std::string& pages) {
    float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(frames));
    for (size_t i = 0; i < frames; ++i) {
      buffer[0][i] = static_cast<float>(samples[2 * i]) / 32768.0f;
      buffer[1][i] = static_cast<float>(samples[2 * i + 1]) / 32768.0f;
    }
    return vorbis_analysis_wrote(&dsp_, static_cast<int>(frames)) == 0 && drain(pages);
  }

  bool finish(std::string& pages) { return vorbis_analysis_wrote(&dsp_, 0) == 0 && drain(pages); }

 private:
  bool drain(std::string& pages) {
    while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
      if (vorbis_analysis(&block_, nullptr) != 0 || vorbis_bitrate_addblock(&block_) != 0) {
        return false;
      }
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp_, &packet) == 1) {
        ogg_stream_packetin(&stream_, &packet);
        ogg_page page;
        while (ogg_stream_pageout(&stream_, &page) != 0) appendPage(page, pages);
        if (packet.e_o_s != 0) {
          while (ogg_stream_flush(&stream_, &page) != 0) appendPage(page, pages);
        }
      }
    }
    return true;
  }

  vorbis_info info_{};
  vorbis_comment comment_{};
  vorbis_dsp_state dsp_{};
  vorbis_block block_{};
  ogg_stream_state stream_{};
  bool dspReady_ = false;
  bool blockReady_ = false;
  bool streamReady_ = false;
};

// Each chain is encoded on its own: the granule positions of a Vorbis stream
// trim its first and last blocks, so the chains decode back to back without
// a gap.
class VorbisEncoder : public OggEncoder {
 public:
  explicit VorbisEncoder(double quality) : quality_(quality) {}

  bool startChain(const std::string& title, std::string& pages) override {
    if (chain_ && !chain_->finish(pages)) return false;
    chain_ = std::make_unique<VorbisChain>();
    return chain_->start(quality_, title, serials_() >> 1, pages);
  }

  bool encode(const int16_t* samples, size_t frames, std::string& pages) override {
    if (!chain_ && !startChain("quorvane", pages)) return false;
    return frames == 0 || chain_->encode(samples, frames, pages);
  }

  bool finish(std::string& pages) override { return !chain_ || chain_->finish(pages); }

 private:
  double quality_;
  std::unique_ptr<VorbisChain> chain_;
  std::mt19937 serials_{std::random_device()()};
};

}  // namespace

std::unique_ptr<OggEncoder> makeVorbisEncoder(double quality, std::string& error) {
  // Tried once here, so that a quality libvorbis refuses is told at once.
  std::string pages;
  VorbisChain trial;
  if (!trial.start(quality, "quorvane", 1, pages)) {
    error = "the Vorbis encoder refused its settings";
    return nullptr;
  }
  return std::make_unique<VorbisEncoder>(quality);
}

}  // namespace quorvane::radio
