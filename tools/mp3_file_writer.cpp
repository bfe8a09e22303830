#include <lame/lame.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "audio_file_writer.h"
#include "score/audio_format.h"

namespace quorvane::tool {

namespace {

// LAME's own bound on what a call can write, for a call of `frames`.
size_t mp3Bound(size_t frames) {
  return frames * 5 / 4 + 7200;
}

// Variable bit rate at LAME's -V 2, joint stereo, the tags in ID3v2 at the
// start. The first frame is LAME's header: once the last sound is encoded it
// is written over with the encoder's delay and the padding at the end, which
// decoders leave out, so the file plays exactly the frames given.
class Mp3FileWriter : public AudioFileWriter {
 public:
  explicit Mp3FileWriter(int fd) : fd_(fd) {}
  ~Mp3FileWriter() override {
    if (lame_ != nullptr) lame_close(lame_);
  }

  bool start(const AudioTags& tags) {
    lame_ = lame_init();
    if (lame_ == nullptr) return false;
    lame_set_in_samplerate(lame_, kSampleRate);
    lame_set_out_samplerate(lame_, kSampleRate);
    lame_set_num_channels(lame_, kChannels);
    lame_set_mode(lame_, JOINT_STEREO);
    lame_set_VBR(lame_, vbr_default);
    lame_set_VBR_quality(lame_, 2);
    lame_set_bWriteVbrTag(lame_, seekable_ ? 1 : 0);
    id3tag_init(lame_);
    id3tag_v2_only(lame_);
    id3tag_set_title(lame_, tags.title.c_str());
    id3tag_set_artist(lame_, tags.artist.c_str());
    id3tag_set_album(lame_, tags.album.c_str());
    // The tag is written here, so that its length is known: LAME's header
    // frame follows it.
    lame_set_write_id3tag_automatic(lame_, 0);
    if (lame_init_params(lame_) < 0) return false;
    buffer_.resize(lame_get_id3v2_tag(lame_, nullptr, 0));
    headerAt_ = static_cast<off_t>(lame_get_id3v2_tag(lame_, buffer_.data(), buffer_.size()));
    return put(static_cast<int>(headerAt_));
  }

  bool write(const uint8_t* bytes, size_t size) override {
    deviceSamples(bytes, size, samples_);
    const size_t frames = samples_.size() / kChannels;
    buffer_.resize(mp3Bound(frames));
    return put(lame_encode_buffer_interleaved(lame_, samples_.data(), static_cast<int>(frames),
                                              buffer_.data(), static_cast<int>(buffer_.size())));
  }

  bool close() override {
    buffer_.resize(mp3Bound(0));
    if (!put(lame_encode_flush(lame_, buffer_.data(), static_cast<int>(buffer_.size())))) {
      return false;
    }
    if (!seekable_) return true;
    buffer_.resize(lame_get_lametag_frame(lame_, nullptr, 0));
    const size_t header = lame_get_lametag_frame(lame_, buffer_.data(), buffer_.size());
    if (::pwrite(fd_, buffer_.data(), header, headerAt_) != static_cast<ssize_t>(header)) {
      error_ = std::strerror(errno);
      return false;
    }
    return true;
  }

  std::string error() const override { return error_; }

 private:
  // Writes what LAME made, `made` bytes of the buffer, or says its failure.
  bool put(int made) {
    if (made < 0) {
      error_ = "the MP3 encoder failed (" + std::to_string(made) + ")";
      return false;
    }
    if (writeToDescriptor(fd_, buffer_.data(), static_cast<size_t>(made))) return true;
    error_ = std::strerror(errno);
    return false;
  }

  int fd_;
  bool seekable_ = ::lseek(fd_, 0, SEEK_CUR) >= 0;
  lame_t lame_ = nullptr;
  off_t headerAt_ = 0;
  std::vector<short> samples_;
  std::vector<unsigned char> buffer_;
  std::string error_;
};

}  // namespace

std::unique_ptr<AudioFileWriter> makeMp3FileWriter(int fd, const AudioTags& tags,
                                                   std::string& error) {
  auto writer = std::make_unique<Mp3FileWriter>(fd);
  if (!writer->start(tags)) {
    error = writer->error().empty() ? "the MP3 encoder refused its settings" : writer->error();
    return nullptr;
  }
  return writer;
}

}  // namespace quorvane::tool
