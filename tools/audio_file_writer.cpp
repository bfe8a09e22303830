/*
 * Writes 16-bit little-endian sound as an audio file of a chosen kind to a descriptor that is
 * already open. A name or a path's extension is looked up in one table of kinds, and the entry
 * found decides which writer create hands back: an MP3 or Opus one made elsewhere, a plain byte
 * writer, or one around libsndfile. A WAV bound for a pipe also takes the plain writer, after a
 * header built here. The caller then writes the sound in order and closes, and asks for the
 * error's text when either fails.
 */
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

// Without tags: 12 bytes of RIFF and WAVE, 24 of format chunk, 8 of data chunk head.
constexpr uint32_t kWavHeaderBytes = 44;

class RawWriter : public AudioFileWriter {
 public:
  explicit RawWriter(int fd) : fd_(fd) {}
  bool write(const uint8_t* bytes, size_t size) override {
    if (writeToDescriptor(fd_, bytes, size)) return true;
    // Kept at once, as any later system call may overwrite errno before error() is asked.
    error_ = errno;
    return false;
  }
  // Nothing is buffered, so there is nothing left to fail here; the descriptor stays open for its
  // owner.
  bool close() override { return true; }
  std::string error() const override { return std::strerror(error_); }

 private:
  int fd_;
  int error_ = 0;
};

// libsndfile cannot write a WAV to a pipe, whose header it would go back to
// fill in; the length is known before the first byte, so the header is
// written first, as libsndfile writes it: the format, the tags in a LIST
// INFO chunk (each text with its NUL, padded to an even length), the data.
bool writeWavHeader(RawWriter& out, uint64_t dataBytes, const AudioTags& tags) {
  std::vector<uint8_t> header;
  auto text = [&header](const char* bytes, size_t size) {
    header.insert(header.end(), bytes, bytes + size);
  };
  // Lowest byte first, as RIFF wants: 44100 in 4 bytes becomes 44 AC 00 00 in hex.
  auto number = [&header](uint32_t value, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) header.push_back(static_cast<uint8_t>(value >> (8 * i)));
  };
  std::vector<uint8_t> info;
  const std::pair<const char*, const std::string*> fields[] = {
      {"INAM", &tags.title}, {"IART", &tags.artist}, {"IPRD", &tags.album}};
  uint32_t infoBytes = 4;  // "INFO"
  for (const auto& [id, value] : fields) {
    // Adding 2 and clearing the lowest bit makes room for the NUL and evens the length: 3
    // characters take 4 bytes, 4 take 6. The 8 are the chunk's id and size. The loop that writes
    // the tags must pad the same way, or the sizes announced here no longer fit.
    if (!value->empty()) infoBytes += 8 + ((static_cast<uint32_t>(value->size()) + 2) & ~1u);
  }
  const bool tagged = infoBytes > 4;
  const auto size = static_cast<uint32_t>(dataBytes);
  text("RIFF", 4);
  // RIFF's size leaves out its own first 8 bytes: 1000 bytes of sound give 1036, and a 3-character
  // title alone makes infoBytes 16 and adds 24 more.
  number(size + kWavHeaderBytes - 8 + (tagged ? 8 + infoBytes : 0), 4);
  text("WAVEfmt ", 8);
  number(16, 4);  // the format chunk's size
  number(1, 2);   // PCM
  number(kChannels, 2);
  number(kSampleRate, 4);
  number(kSampleRate * kBytesPerFrame, 4);
  number(kBytesPerFrame, 2);
  number(16, 2);  // bits per sample
  if (tagged) {
    text("LIST", 4);
    number(infoBytes, 4);
    text("INFO", 4);
    for (const auto& [id, value] : fields) {
      if (value->empty()) continue;
      const auto padded = (static_cast<uint32_t>(value->size()) + 2) & ~1u;
      text(id, 4);
      number(padded, 4);
      text(value->data(), value->size());
      header.resize(header.size() + padded - value->size(), 0);
    }
  }
  text("data", 4);
  number(size, 4);
  return out.write(header.data(), header.size());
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
    // Reached with an open file only when close() was not called; a failure here goes untold.
    if (file_ != nullptr) sf_close(file_);
  }
  bool write(const uint8_t* bytes, size_t size) override {
    deviceSamples(bytes, size, samples_);
    const auto count = static_cast<sf_count_t>(samples_.size());
    // The count is in samples, not frames, and a short count is a failure.
    if (sf_write_short(file_, samples_.data(), count) == count) return true;
    error_ = soundFileReason(file_);
    return false;
  }
  bool close() override {
    const int closed = sf_close(file_);
    // The handle is gone even when closing failed, so the destructor must not close it again, and
    // the reason has to come from the returned number.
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

// Lookups return pointers into this table, which stay valid for the whole run. A new kind also
// needs its name in kAudioFileKindNames.
constexpr AudioFileKind kKinds[] = {
    {"wav", Encoding::kSoundFile, SF_FORMAT_WAV | SF_FORMAT_PCM_16},
    {"flac", Encoding::kSoundFile, SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
    {"ogg", Encoding::kSoundFile, SF_FORMAT_OGG | SF_FORMAT_VORBIS},
    {"mp3", Encoding::kMp3},
    {"opus", Encoding::kOpus},
    {"raw", Encoding::kRaw},
};

}  // namespace

const char* const kAudioFileKindNames = "wav, flac, ogg, mp3, opus or raw";

bool writeToDescriptor(int fd, const void* bytes, size_t size) {
  const auto* at = static_cast<const uint8_t*>(bytes);
  while (size > 0) {
    const ssize_t put = ::write(fd, at, size);
    // A signal came before any byte was written: try again.
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      // A write of nothing sets no errno, so one is supplied for the callers that report it.
      if (put == 0) errno = ENOSPC;
      return false;
    }
    at += put;
    size -= static_cast<size_t>(put);
  }
  return true;
}

// Joins byte pairs, low byte first, whatever the machine's own order: FF FF becomes -1. An odd
// last byte is dropped.
void deviceSamples(const uint8_t* bytes, size_t size, std::vector<short>& samples) {
  samples.resize(size / 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<short>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  }
}

const AudioFileKind* audioFileKindNamed(std::string_view name) {
  for (const AudioFileKind& kind : kKinds) {
    // The lengths are compared first because a string_view need not end in a NUL, and so that "wa"
    // does not pass for "wav". Case is ignored.
    if (name.size() == std::strlen(kind.name) &&
        strncasecmp(name.data(), kind.name, name.size()) == 0) {
      return &kind;
    }
  }
  return nullptr;
}

const AudioFileKind* audioFileKindOf(const std::string& path) {
  const std::string extension = std::filesystem::path(path).extension().string();
  // The extension includes its dot, so "song" and "song." both end here.
  if (extension.size() < 2) return nullptr;
  return audioFileKindNamed(std::string_view(extension).substr(1));
}

std::unique_ptr<AudioFileWriter> AudioFileWriter::create(int fd, const AudioFileKind& kind,
                                                         uint64_t dataBytes, const AudioTags& tags,
                                                         std::string& error) {
  if (kind.encoding == Encoding::kMp3) return makeMp3FileWriter(fd, tags, error);
  if (kind.encoding == Encoding::kOpus) return makeOpusFileWriter(fd, tags, error);
  // Asks for the position without moving it, which fails on a pipe.
  const bool seekable = ::lseek(fd, 0, SEEK_CUR) >= 0;
  const bool wav = (kind.soundFileFormat & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAV;
  if (kind.encoding == Encoding::kRaw || (wav && !seekable)) {
    auto raw = std::make_unique<RawWriter>(fd);
    if (wav && !writeWavHeader(*raw, dataBytes, tags)) {
      error = raw->error();
      return nullptr;
    }
    return raw;
  }
  SF_INFO info{};
  info.samplerate = kSampleRate;
  info.channels = kChannels;
  info.format = kind.soundFileFormat;
  // SF_FALSE leaves the descriptor open after sf_close, so it remains the caller's to close, as
  // with the plain writer.
  SNDFILE* file = sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE);
  if (file == nullptr) {
    // With no handle, libsndfile tells why the last open failed.
    error = soundFileReason(nullptr);
    return nullptr;
  }
  // Before the first sound: FLAC and Vorbis put their comments in the
  // headers written with it.
  sf_set_string(file, SF_STR_TITLE, tags.title.c_str());
  sf_set_string(file, SF_STR_ARTIST, tags.artist.c_str());
  sf_set_string(file, SF_STR_ALBUM, tags.album.c_str());
  return std::make_unique<SoundFileWriter>(file);
}

uint64_t AudioFileWriter::capacity(const AudioFileKind& kind) {
  if (kind.encoding == Encoding::kSoundFile &&
      (kind.soundFileFormat & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAV) {
    return std::numeric_limits<uint32_t>::max() - kWavHeaderBytes;  // RIFF sizes are 32-bit
  }
  return std::numeric_limits<uint64_t>::max();
}

}  // namespace quorvane::tool
