/*
 * Turns a path's extension into a writer for the program's 16-bit stereo audio. One table lookup,
 * shared by create() and capacity(), picks the kind: raw bytes go straight through stdio, the
 * other kinds through libsndfile. A caller writes its chunks in order and then calls close() once;
 * its result tells whether the file was finished, and nothing may be written after it because the
 * handle is then null.
 */
#include "audio_file_writer.h"

#include <sndfile.h>

#include <cerrno>
#include <cstdio>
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
  explicit RawWriter(std::FILE* file) : file_(file) {}
  // Closes the file only when close() has not run. A failure here is lost, so a caller that must
  // know calls close() itself.
  ~RawWriter() override {
    if (file_ != nullptr) std::fclose(file_);
  }
  bool write(const uint8_t* bytes, size_t size) override {
    return std::fwrite(bytes, 1, size, file_) == size;
  }
  bool close() override {
    // fclose() flushes what stdio still buffers, so a full disk may show only here, after each
    // write() returned true.
    const bool closed = std::fclose(file_) == 0;
    // The stream is gone even when fclose() fails; null keeps the destructor from closing it
    // again.
    file_ = nullptr;
    return closed;
  }

 private:
  std::FILE* file_;
};

class SoundFileWriter : public AudioFileWriter {
 public:
  explicit SoundFileWriter(SNDFILE* file) : file_(file) {}
  ~SoundFileWriter() override {
    if (file_ != nullptr) sf_close(file_);
  }
  // `size` must be a whole number of four-byte stereo frames: libsndfile takes counts that are a
  // multiple of the channels, and no byte is carried over to the next call.
  bool write(const uint8_t* bytes, size_t size) override {
    // The device bytes are little-endian whatever the machine is.
    samples_.resize(size / 2);
    for (size_t i = 0; i < samples_.size(); ++i) {
      // Low byte first: 0x34 0x12 gives 0x1234, and 0xFF 0xFF gives 65535, which the cast turns
      // into -1.
      samples_[i] = static_cast<short>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    const auto count = static_cast<sf_count_t>(samples_.size());
    return sf_write_short(file_, samples_.data(), count) == count;
  }
  bool close() override {
    const bool closed = sf_close(file_) == 0;
    file_ = nullptr;
    return closed;
  }

 private:
  SNDFILE* file_;
  // Kept between calls so that its memory is reused.
  std::vector<short> samples_;
};

struct FileKind {
  const char* extension;
  int format;  // 0: raw bytes
};

constexpr FileKind kKinds[] = {
    {".wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
    {".flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
    {".ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
    {".raw", 0},
};

// Case does not matter, so "take.WAV" is a WAV file. A path without an extension matches no entry
// and gives null.
const FileKind* kindOf(const std::string& path) {
  const std::string extension = std::filesystem::path(path).extension().string();
  for (const FileKind& kind : kKinds) {
    if (strcasecmp(extension.c_str(), kind.extension) == 0) return &kind;
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<AudioFileWriter> AudioFileWriter::create(const std::string& path,
                                                         std::string& error) {
  const FileKind* kind = kindOf(path);
  if (kind == nullptr) {
    error = "'" + path + "' has no known extension (.wav, .flac, .ogg or .raw)";
    return nullptr;
  }
  if (kind->format == 0) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
      error = "cannot create '" + path + "': " + std::strerror(errno);
      return nullptr;
    }
    return std::make_unique<RawWriter>(file);
  }
  SF_INFO info{};
  info.samplerate = kSampleRate;
  info.channels = kChannels;
  info.format = kind->format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) {
    // A failed open leaves no handle to ask; with null, libsndfile tells the error of that last
    // open.
    error = "cannot create '" + path + "': " + sf_strerror(nullptr);
    return nullptr;
  }
  return std::make_unique<SoundFileWriter>(file);
}

uint64_t AudioFileWriter::capacity(const std::string& path) {
  const FileKind* kind = kindOf(path);
  // `format` joins the container and the sample coding; the mask leaves the container. An unknown
  // kind gets the unlimited answer below, and create() is what reports it.
  if (kind != nullptr && (kind->format & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAV) {
    return std::numeric_limits<uint32_t>::max() - kWavHeaderBytes;  // RIFF sizes are 32-bit
  }
  return std::numeric_limits<uint64_t>::max();
}

}  // namespace quorvane::tool
