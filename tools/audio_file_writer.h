#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace quorvane::tool {

// One kind of file the tool writes: its name for --format, which is also its
// extension after the dot.
struct AudioFileKind {
  const char* name;
  int soundFileFormat;  // libsndfile's format; 0: the raw device bytes
};

// The kind the path's extension names, or nothing.
const AudioFileKind* audioFileKindOf(const std::string& path);
// The kind called `name` (wav, flac, ogg or raw), or nothing.
const AudioFileKind* audioFileKindNamed(std::string_view name);
// "wav, flac, ogg or raw", for messages.
extern const char* const kAudioFileKindNames;

// Writes the program's audio (16-bit little-endian stereo at 44100 Hz) to an
// open descriptor, as a file of the given kind: .wav, .flac, .ogg (Vorbis) or
// .raw (the bytes as the device gets them). The descriptor stays open.
class AudioFileWriter {
 public:
  virtual ~AudioFileWriter() = default;
  // False when the data could not be written; error() says why.
  virtual bool write(const uint8_t* bytes, size_t size) = 0;
  // Finishes the file; false when that failed.
  virtual bool close() = 0;
  // The system's or the library's reason for the last failure.
  virtual std::string error() const = 0;

  // Nothing, with `error` set, when the file cannot be started. `dataBytes`
  // is how much audio will be written: a WAV to a pipe says it in its header.
  static std::unique_ptr<AudioFileWriter> create(int fd, const AudioFileKind& kind,
                                                 uint64_t dataBytes, std::string& error);
  // The longest output, in bytes of audio, a file of this kind holds.
  static uint64_t capacity(const AudioFileKind& kind);
};

}  // namespace quorvane::tool
