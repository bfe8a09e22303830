/*
 * Encodes 16-bit samples to Ogg Opus through libopusenc, which hands finished pages back to a
 * callback that writes them to the descriptor. The order is start once, then write as often as
 * needed, then close, which drains what the encoder still holds.
 */
#include <opus/opusenc.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "audio_file_writer.h"
#include "score/audio_format.h"

namespace quorvane::tool {

namespace {

constexpr int kBitrate = 160000;
// A fixed stream serial number, so that one render always gives one file.
constexpr int kSerialNumber = 0x71766e65;

// Ogg Opus at 160 kbit/s. Opus runs at 48 kHz: libopusenc resamples, and
// the header's pre-skip and the last page's position tell decoders where the
// sound given begins and ends.
class OpusFileWriter : public AudioFileWriter {
 public:
  explicit OpusFileWriter(int fd) : fd_(fd) {}
  // start() can fail halfway, so either pointer may still be null here.
  ~OpusFileWriter() override {
    if (encoder_ != nullptr) ope_encoder_destroy(encoder_);
    if (comments_ != nullptr) ope_comments_destroy(comments_);
  }

  bool start(const AudioTags& tags) {
    comments_ = ope_comments_create();
    if (comments_ == nullptr ||
        ope_comments_add(comments_, "TITLE", tags.title.c_str()) != OPE_OK ||
        ope_comments_add(comments_, "ARTIST", tags.artist.c_str()) != OPE_OK ||
        ope_comments_add(comments_, "ALBUM", tags.album.c_str()) != OPE_OK) {
      return false;
    }
    const OpusEncCallbacks callbacks{&OpusFileWriter::writePage, &OpusFileWriter::closeStream};
    int status = OPE_OK;
    // `this` comes back to writePage as its user pointer, so the writer must stay at one address
    // while the encoder lives. Flushing the header below writes the first pages at once, and a
    // descriptor that takes nothing fails in start() already.
    encoder_ = ope_encoder_create_callbacks(&callbacks, this, comments_, kSampleRate, kChannels, 0,
                                            &status);
    return encoder_ != nullptr && status == OPE_OK &&
           ope_encoder_ctl(encoder_, OPUS_SET_BITRATE(kBitrate)) == OPE_OK &&
           ope_encoder_ctl(encoder_, OPE_SET_SERIALNO(kSerialNumber)) == OPE_OK &&
           ope_encoder_flush_header(encoder_) == OPE_OK;
  }

  bool write(const uint8_t* bytes, size_t size) override {
    deviceSamples(bytes, size, samples_);
    // libopusenc counts samples per channel: 8 bytes make 4 samples, which are 2 stereo frames.
    return check(ope_encoder_write(encoder_, samples_.data(),
                                   static_cast<int>(samples_.size() / kChannels)));
  }

  bool close() override { return check(ope_encoder_drain(encoder_)); }

  std::string error() const override { return error_; }

 private:
  // Keeps the first reason: when writePage fails it has stored the system's text before libopusenc
  // returns its own status here.
  bool check(int status) {
    if (status == OPE_OK) return true;
    if (error_.empty()) error_ = ope_strerror(status);
    return false;
  }
  static int writePage(void* user, const unsigned char* bytes, opus_int32 size) {
    auto* self = static_cast<OpusFileWriter*>(user);
    if (writeToDescriptor(self->fd_, bytes, static_cast<size_t>(size))) return 0;
    self->error_ = std::strerror(errno);  // the system's reason, before libopusenc's
    return 1;
  }
  // Nothing to close, as the descriptor stays open for the caller.
  static int closeStream(void*) { return 0; }

  int fd_;
  OggOpusComments* comments_ = nullptr;
  OggOpusEnc* encoder_ = nullptr;
  std::vector<short> samples_;
  std::string error_;
};

}  // namespace

std::unique_ptr<AudioFileWriter> makeOpusFileWriter(int fd, const AudioTags& tags,
                                                    std::string& error) {
  auto writer = std::make_unique<OpusFileWriter>(fd);
  if (!writer->start(tags)) {
    // start() stores no library status, so the text is empty unless a page could not be written.
    error = writer->error().empty() ? "the Opus encoder refused its settings" : writer->error();
    return nullptr;
  }
  return writer;
}

}  // namespace quorvane::tool
