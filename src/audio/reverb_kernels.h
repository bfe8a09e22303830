#pragma once
#include <cstdint>

namespace quorvane::reverb_kernels {

inline constexpr uint32_t kDecayDivisor = 300;

// One echo sweep over planar words: dst[i] += src[i] + now[i] / 300 for
// i < count, as 16-bit words that wrap around. Returns the writes whose
// signed sum (dst and src as signed, the decay term as it is) left the 16-bit
// range. dst shares no word with src or now.
uint32_t crossFeedPortable(uint16_t* __restrict dst, const uint16_t* __restrict src,
                           const uint16_t* __restrict now, uint32_t count) noexcept;
uint32_t crossFeedAvx2(uint16_t* dst, const uint16_t* src, const uint16_t* now,
                       uint32_t count) noexcept;

// Interleaved stereo words to planes and back: word 2f is left[f] and word
// 2f + 1 is right[f]; an odd count ends on a left word.
void splitChannelsPortable(const uint16_t* interleaved, uint32_t words, uint16_t* left,
                           uint16_t* right) noexcept;
void splitChannelsAvx2(const uint16_t* interleaved, uint32_t words, uint16_t* left,
                       uint16_t* right) noexcept;
void mergeChannelsPortable(const uint16_t* left, const uint16_t* right, uint32_t words,
                           uint16_t* interleaved) noexcept;
void mergeChannelsAvx2(const uint16_t* left, const uint16_t* right, uint32_t words,
                       uint16_t* interleaved) noexcept;

}  // namespace quorvane::reverb_kernels
