#pragma once
// Test support: writes small WAV files so tests make their own material.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "score/audio_format.h"

namespace quorvane {

// The program's own format unless a test asks for another.
struct WavFormat {
  uint32_t rate = kSampleRate;
  uint16_t bits = 16;
  uint16_t channels = kChannels;
};

// Writes a PCM WAV file holding `data` as its sample bytes. Returns false when
// the file cannot be written.
inline bool writeWavBytes(const std::string& path, const std::vector<uint8_t>& data,
                          WavFormat format = {}) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const uint32_t blockAlign = format.channels * format.bits / 8u;
  const uint32_t byteRate = format.rate * blockAlign;
  const uint32_t dataLen = static_cast<uint32_t>(data.size());
  std::vector<uint8_t> header;
  auto put = [&header](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) header.push_back(static_cast<uint8_t>(value >> (8 * i)));
  };
  auto tag = [&header](const char* text) { header.insert(header.end(), text, text + 4); };
  tag("RIFF");
  put(36 + dataLen, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);  // PCM
  put(format.channels, 2);
  put(format.rate, 4);
  put(byteRate, 4);
  put(blockAlign, 2);
  put(format.bits, 2);
  tag("data");
  put(dataLen, 4);
  bool ok = std::fwrite(header.data(), 1, header.size(), file) == header.size();
  ok = ok && std::fwrite(data.data(), 1, data.size(), file) == data.size();
  return std::fclose(file) == 0 && ok;
}

// A 44100 Hz 16-bit stereo WAV of `frames` frames; frame f holds `left(f)`
// and `right(f)`, by default a ramp that makes every frame tell its place.
inline bool writeStereoWav(const std::string& path, uint32_t frames,
                           int16_t (*left)(uint32_t) = nullptr,
                           int16_t (*right)(uint32_t) = nullptr) {
  std::vector<uint8_t> data(static_cast<size_t>(frames) * 4);
  for (uint32_t f = 0; f < frames; ++f) {
    const auto l = static_cast<uint16_t>(left != nullptr ? left(f) : f & 0x7fff);
    const auto r = static_cast<uint16_t>(right != nullptr ? right(f) : (f >> 15) & 0x7fff);
    data[4 * f] = static_cast<uint8_t>(l);
    data[4 * f + 1] = static_cast<uint8_t>(l >> 8);
    data[4 * f + 2] = static_cast<uint8_t>(r);
    data[4 * f + 3] = static_cast<uint8_t>(r >> 8);
  }
  return writeWavBytes(path, data);
}

}  // namespace quorvane
