#pragma once
// Test support: measures and material made by code, and reading words back.
#include <cstdint>
#include <cstring>
#include <vector>

namespace quorvane {

// Material of `bytes` bytes whose every 16-bit word is `value`.
inline std::vector<uint8_t> constantMaterial(uint32_t bytes, int16_t value) {
  std::vector<uint8_t> data(bytes);
  for (uint32_t at = 0; at + 1 < bytes; at += 2) std::memcpy(&data[at], &value, 2);
  return data;
}

// Material whose frame f (bytes 4f to 4f + 3) names its own place: left word
// f mod 32768, right word f / 32768. Mixed at 128 into silence it copies
// itself, so a rendered frame tells where in the material it was read.
inline std::vector<uint8_t> placeMaterial(uint32_t bytes) {
  std::vector<uint8_t> data(bytes);
  for (uint32_t f = 0; 4 * f + 3 < bytes; ++f) {
    const uint16_t words[2] = {static_cast<uint16_t>(f & 0x7fff), static_cast<uint16_t>(f >> 15)};
    std::memcpy(&data[4 * f], words, 4);
  }
  return data;
}

// The material byte that frame `at` of a place-material render came from.
inline uint32_t placeAt(const uint8_t* rendered, uint32_t at) {
  uint16_t words[2];
  std::memcpy(words, rendered + at, 4);
  return 4 * (uint32_t{words[0]} + (uint32_t{words[1]} << 15));
}

inline int16_t wordAt(const uint8_t* buffer, uint32_t at) {
  int16_t word;
  std::memcpy(&word, buffer + at, 2);
  return word;
}

}  // namespace quorvane
