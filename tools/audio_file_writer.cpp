#include "audio_file_writer.h"

#include <sndfile.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <vector>

#include "score/audio_format.h"

namespace quorvane::tool {

namespace {

constexpr uint32_t kWavHeaderBytes = 44;

class RawWriter : public AudioFileWriter {
 public:
  explicit RawWriter(int fd) : fd_(fd) {}
  bool write(const uint8_t* bytes, size_t size) override {
    while (size > 0) {
      const ssize_t put = ::write(fd_, bytes, size);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        error_ = put < 0 ? errno : ENOSPC;
        return false;
      }
      bytes += put;
      size -= static_cast<size_t>(put);
    }
    return true;
  }
  bool close() override { return true; }
  std::string error() const override { return std::strerror(error_); }

 private:
  int fd_;
  int error_ = 0;
};

// libsndfile cannot write a WAV to a pipe, whose header it would go back to
// fill in; the length is known before the first byte, so the header is
// written first, as libsndfile writes it.
bool writeWavHeader(RawWriter& out, uint64_t dataBytes) {
  const auto size = static_cast<uint32_t>(dataBytes);
  uint8_t header[kWavHeaderBytes];
  auto put = [&header](size_t at, uint32_t value, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) header[at + i] = static_cast<uint8_t>(value >> (8 * i));
  };
  std::memcpy(header, "RIFF", 4);
  put(4, size + kWavHeaderBytes - 8, 4);
  std::memcpy(header + 8, "WAVEfmt ", 8);
  put(16, 16, 4);  // the format chunk's size
  put(20, 1, 2);   // PCM
  put(22, kChannels, 2);
  put(24, kSampleRate, 4);
  put(28, kSampleRate * kBytesPerFrame, 4);
  put(32, kBytesPerFrame, 2);
  put(34, 16, 2);  // bits per sample
  std::memcpy(header + 36, "data", 4);
  put(40, size, 4);
  return out.write(header, sizeof header);
}

// libsndfile's words for a failure, the system's own when it passes one on
// ("System error : No space left on device.").
std::string soundFileReason(SNDFILE* file) {
  std::string reason = sf_strerror(file);
  constexpr std::string_view kSystem = "System error : ";
  if (reason.starts_with(kSystem)) {
    reason.erase(0, kSystem.size());
    if (reason.ends_with('.')) reason.pop_back();
  }
  return reason;
}

class SoundFileWriter : public AudioFileWriter {
 public:
  explicit SoundFileWriter(SNDFILE* file) : file_(file) {}
  ~SoundFileWriter() override {
    if (file_ != nullptr) sf_close(file_);
  }
  bool write(const uint8_t* bytes, size_t size) override {
    // The device bytes are little-endian whatever the machine is.
    samples_.resize(size / 2);
    for (size_t i = 0; i < samples_.size(); ++i) {
      samples_[i] = static_cast<short>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    const auto count = static_cast<sf_count_t>(samples_.size());
    if (sf_write_short(file_, samples_.data(), count) == count) return true;
    error_ = soundFileReason(file_);
    return false;
  }
  bool close() override {
    const int closed = sf_close(file_);
    file_ = nullptr;
    if (closed == 0) return true;
    error_ = sf_error_number(closed);
    return false;
  }
  std::string error() const override { return error_; }

 private:
  SNDFILE* file_;
  std::vector<short> samples_;
  std::string error_;
};

constexpr AudioFileKind kKinds[] = {
    {"wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
    {"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
    {"ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
    {"raw", 0},
};

}  // namespace

const char* const kAudioFileKindNames = "wav, flac, ogg or raw";

const AudioFileKind* audioFileKindNamed(std::string_view name) {
  for (const AudioFileKind& kind : kKinds) {
    if (name.size() == std::strlen(kind.name) &&
        strncasecmp(name.data(), kind.name, name.size()) == 0) {
      return &kind;
    }
  }
  return nullptr;
}

const AudioFileKind* audioFileKindOf(const std::string& path) {
  const std::string extension = std::filesystem::path(path).extension().string();
  if (extension.size() < 2) return nullptr;
  return audioFileKindNamed(std::string_view(extension).substr(1));
}

std::unique_ptr<AudioFileWriter> AudioFileWriter::create(int fd, const AudioFileKind& kind,
                                                         uint64_t dataBytes, std::string& error) {
  const bool seekable = ::lseek(fd, 0, SEEK_CUR) >= 0;
  if (kind.soundFileFormat == 0 ||
      (!seekable && (kind.soundFileFormat & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAV)) {
    auto raw = std::make_unique<RawWriter>(fd);
    if (kind.soundFileFormat != 0 && !writeWavHeader(*raw, dataBytes)) {
      error = raw->error();
      return nullptr;
    }
    return raw;
  }
  SF_INFO info{};
  info.samplerate = kSampleRate;
  info.channels = kChannels;
  info.format = kind.soundFileFormat;
  SNDFILE* file = sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE);
  if (file == nullptr) {
    error = soundFileReason(nullptr);
    return nullptr;
  }
  return std::make_unique<SoundFileWriter>(file);
}

uint64_t AudioFileWriter::capacity(const AudioFileKind& kind) {
  if ((kind.soundFileFormat & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAV) {
    return std::numeric_limits<uint32_t>::max() - kWavHeaderBytes;  // RIFF sizes are 32-bit
  }
  return std::numeric_limits<uint64_t>::max();
}

}  // namespace quorvane::tool
