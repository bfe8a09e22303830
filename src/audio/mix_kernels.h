#pragma once
#include <algorithm>
#include <cstdint>

// The mix of one signed 16-bit sample, as the library computes it: the
// product src * volume wraps around in 32 bits, is divided by 128 truncating
// toward zero, keeps only its low 16 bits, and is added to dst with clipping.
// Volumes are used as given, negative and above 128 too, so a loud source can
// wrap around before it is added (32767 at volume 300 adds 11261).
//
// The 16-bit vector kernel reaches the same low 16 bits another way while
// the volume lies in -32768..32768: |src| * |volume|, at most 2^30, is the
// exact magnitude of the product, its bits 7..22 are the magnitude of the
// quotient, and negating that modulo 2^16 when the product is negative gives
// the wrapped quotient.

namespace quorvane::mix_kernels {

inline constexpr int kUnityVolume = 128;

// Largest |volume| whose product magnitude the 16-bit vector kernels hold.
inline constexpr int64_t kLargestVectorVolume = 32768;

inline bool vectorVolume(int volume) {
  return volume >= -kLargestVectorVolume && volume <= kLargestVectorVolume;
}

inline int16_t mixedSample(int16_t dst, int16_t src, int volume) {
  const auto product =
      static_cast<int32_t>(static_cast<uint32_t>(src) * static_cast<uint32_t>(volume));
  const auto scaled = static_cast<int16_t>(product / kUnityVolume);
  return static_cast<int16_t>(std::clamp(int32_t{dst} + scaled, -32768, 32767));
}

// Each kernel mixes `words` little-endian 16-bit samples, in sample order for
// the portable one; the vector ones need dst not to lie inside src's bytes
// after src's start (the sample order would show).
void mixPortable(uint8_t* dst, const uint8_t* src, uint32_t words, int volume) noexcept;
void mixAvx2(uint8_t* dst, const uint8_t* src, uint32_t words, int volume) noexcept;
void mixAvx512(uint8_t* dst, const uint8_t* src, uint32_t words, int volume) noexcept;

}  // namespace quorvane::mix_kernels
