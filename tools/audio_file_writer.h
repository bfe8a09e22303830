#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace quorvane::tool {

// Writes the program's audio (16-bit little-endian stereo at 44100 Hz) to a
// file whose kind follows its extension: .wav, .flac, .ogg (Vorbis) or .raw
// (the bytes as the device gets them).
class AudioFileWriter {
 public:
  virtual ~AudioFileWriter() = default;
  // False when the data could not be written.
  virtual bool write(const uint8_t* bytes, size_t size) = 0;
  // Finishes the file; false when that failed.
  virtual bool close() = 0;

  // Nothing, with `error` set, when the kind is unknown or the file cannot be
  // created.
  static std::unique_ptr<AudioFileWriter> create(const std::string& path, std::string& error);
  // The longest output, in bytes of audio, a file of this path's kind holds.
  static uint64_t capacity(const std::string& path);
};

}  // namespace quorvane::tool
