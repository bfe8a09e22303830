#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::tool {

enum class Encoding { kRaw, kSoundFile, kMp3, kOpus };

// One kind of file the tool writes: its name for --format, which is also its
// extension after the dot.
struct AudioFileKind {
  const char* name;
  Encoding encoding;
  int soundFileFormat = 0;  // libsndfile's format, for kSoundFile
};

// What players show of a file, in every format that has tags.
struct AudioTags {
  std::string title;
  std::string artist;
  std::string album;
};

// The kind the path's extension names, or nothing.
const AudioFileKind* audioFileKindOf(const std::string& path);
// The kind called `name` (wav, flac, ogg, mp3, opus or raw), or nothing.
const AudioFileKind* audioFileKindNamed(std::string_view name);
// "wav, flac, ogg, mp3, opus or raw", for messages.
extern const char* const kAudioFileKindNames;

// Writes the program's audio (16-bit little-endian stereo at 44100 Hz) to an
// open descriptor, as a file of the given kind: .wav, .flac, .ogg (Vorbis),
// .mp3, .opus or .raw (the bytes as the device gets them), tagged where the
// format has tags. The descriptor stays open. A file decodes to the frames
// written, no more and no fewer: MP3 carries LAME's header with the
// encoder's delay and padding, Opus its pre-skip and end.
// Main thread.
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
                                                 uint64_t dataBytes, const AudioTags& tags,
                                                 std::string& error);
  // The longest output, in bytes of audio, a file of this kind holds.
  static uint64_t capacity(const AudioFileKind& kind);
};

// The encoders' writers, for AudioFileWriter::create. A descriptor that
// cannot seek (a pipe) gets an MP3 without LAME's header, which would have
// to be written last at the start.
std::unique_ptr<AudioFileWriter> makeMp3FileWriter(int fd, const AudioTags& tags,
                                                   std::string& error);
std::unique_ptr<AudioFileWriter> makeOpusFileWriter(int fd, const AudioTags& tags,
                                                    std::string& error);

// Writes all the bytes; false, with errno set, when the system took fewer.
bool writeToDescriptor(int fd, const void* bytes, size_t size);
// The device's little-endian bytes as samples, whatever the machine is.
void deviceSamples(const uint8_t* bytes, size_t size, std::vector<short>& samples);

}  // namespace quorvane::tool
