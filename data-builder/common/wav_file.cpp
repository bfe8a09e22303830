/*
 * Writes a WAVE file as a fixed header followed by the samples in one block. Header numbers go out
 * byte by byte through put16 and put32, while the samples are copied straight from memory.
 */
#include "common/wav_file.h"

#include <bit>
#include <cstdio>
#include <memory>

namespace quorvane::data {
namespace {

void put16(std::FILE* f, uint32_t v) {
  // Low byte first, as RIFF requires, whatever the machine's own order.
  const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
  std::fwrite(b, 1, 2, f);
}

void put32(std::FILE* f, uint32_t v) {
  put16(f, v & 0xffff);
  put16(f, v >> 16);
}

constexpr uint32_t kFmtChunkBytes = 16;
constexpr uint32_t kPcmFormat = 1;
constexpr uint32_t kBitsPerSample = 8 * kBytesPerFrame / kChannels;

}  // namespace

bool writeWav(const std::string& path, const StereoAudio& audio) {
  // The deleter closes the file on every return path.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!f) return false;
  const uint32_t dataBytes = static_cast<uint32_t>(audio.bytes());
  const uint32_t blockAlign = kBytesPerFrame;
  std::fwrite("RIFF", 1, 4, f.get());
  // The RIFF size counts what follows this field: 4 for WAVE, 24 for the format chunk, 8 for the
  // data chunk's header, then the samples.
  put32(f.get(), 36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, f.get());
  put32(f.get(), kFmtChunkBytes);
  put16(f.get(), kPcmFormat);
  put16(f.get(), kChannels);
  put32(f.get(), kSampleRate);
  put32(f.get(), kSampleRate * blockAlign);
  put16(f.get(), blockAlign);
  put16(f.get(), kBitsPerSample);
  std::fwrite("data", 1, 4, f.get());
  put32(f.get(), dataBytes);
  // The samples are little-endian on every machine we build for.
  static_assert(std::endian::native == std::endian::little);
  std::fwrite(audio.samples.data(), sizeof(int16_t), audio.samples.size(), f.get());
  return std::ferror(f.get()) == 0;
}

}  // namespace quorvane::data
