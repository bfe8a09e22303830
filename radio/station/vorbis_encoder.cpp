/*
 * Turns interleaved 16-bit stereo into Ogg Vorbis pages, appended to the caller's string. The
 * headers come first, from start, which must succeed before encode; encode hands samples to
 * libvorbis and collects the pages that have filled, which may be none; finish ends the sound and
 * collects the rest. All of them share one set of libvorbis and libogg states.
 */
#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <memory>
#include <random>
#include <string>

#include "score/audio_format.h"
#include "station/encoder.h"

namespace quorvane::radio {

namespace {

void appendPage(const ogg_page& page, std::string& pages) {
  pages.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
  pages.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

// One logical Vorbis stream: its headers, its sound, its end.
class VorbisEncoder : public Encoder {
 public:
  // Cleared in the reverse of the set-up, since the block refers to the dsp state and that to
  // info_; the flags leave out what a failed start never set up.
  ~VorbisEncoder() override {
    if (streamReady_) ogg_stream_clear(&stream_);
    if (blockReady_) vorbis_block_clear(&block_);
    if (dspReady_) vorbis_dsp_clear(&dsp_);
    vorbis_comment_clear(&comment_);
    vorbis_info_clear(&info_);
  }

  bool start(double quality, uint32_t serial, std::string& pages) {
    vorbis_info_init(&info_);
    vorbis_comment_init(&comment_);
    // libvorbis takes quality up to 1, so a setting of 5 goes in as 0.5.
    if (vorbis_encode_init_vbr(&info_, kChannels, kSampleRate,
                               static_cast<float>(quality / 10.0)) != 0) {
      return false;
    }
    vorbis_comment_add_tag(&comment_, "TITLE", "quorvane");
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

  bool encode(const int16_t* samples, size_t frames, std::string& pages) override {
    // Telling libvorbis of zero frames ends the stream, as finish does, so an empty piece must not
    // get that far.
    if (frames == 0) return true;
    float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(frames));
    for (size_t i = 0; i < frames; ++i) {
      buffer[0][i] = static_cast<float>(samples[2 * i]) / 32768.0f;
      buffer[1][i] = static_cast<float>(samples[2 * i + 1]) / 32768.0f;
    }
    return vorbis_analysis_wrote(&dsp_, static_cast<int>(frames)) == 0 && drain(pages);
  }

  bool finish(std::string& pages) override {
    return vorbis_analysis_wrote(&dsp_, 0) == 0 && drain(pages);
  }

 private:
  // Takes out blocks until libvorbis needs more samples; packets that do not yet fill a page wait
  // in stream_ for a later call.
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
        // The last packet rarely fills its page, and pageout may hold such a page back; flush
        // forces it out.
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

}  // namespace

std::unique_ptr<Encoder> makeVorbisEncoder(double quality, std::string& bytes, std::string& error) {
  auto encoder = std::make_unique<VorbisEncoder>();
  // The shift keeps the serial within 31 bits, so it stays non-negative as the int libogg takes:
  // 0xFFFFFFFF becomes 0x7FFFFFFF.
  if (!encoder->start(quality, std::random_device()() >> 1, bytes)) {
    error = "the Vorbis encoder refused its settings";
    return nullptr;
  }
  return encoder;
}

}  // namespace quorvane::radio
