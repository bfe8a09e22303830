/*
 * Scalar echo sweep and channel split and merge, which also finish the words left over by the AVX2
 * kernels, so both forms must agree bit for bit.
 */
#include "audio/reverb_kernels.h"

namespace quorvane::reverb_kernels {

uint32_t crossFeedPortable(uint16_t* __restrict dst, const uint16_t* __restrict src,
                           const uint16_t* __restrict now, uint32_t count) noexcept {
  uint32_t wraps = 0;
  for (uint32_t i = 0; i < count; ++i) {
    // The unsigned divisor makes the last addition unsigned; storing it in int32_t restores the
    // sign, so -5120, -5120 and 60416 / 300 = 201 give -10039.
    const int32_t sum = int32_t{static_cast<int16_t>(dst[i])} +
                        int32_t{static_cast<int16_t>(src[i])} + now[i] / kDecayDivisor;
    dst[i] = static_cast<uint16_t>(sum);
    wraps += static_cast<uint32_t>(sum != static_cast<int16_t>(sum));
  }
  return wraps;
}

void splitChannelsPortable(const uint16_t* interleaved, uint32_t words, uint16_t* left,
                           uint16_t* right) noexcept {
  // Rounding up gives left the last word of an odd count: 5 words make 3 left and 2 right.
  for (uint32_t f = 0; f < (words + 1) / 2; ++f) left[f] = interleaved[2 * f];
  for (uint32_t f = 0; f < words / 2; ++f) right[f] = interleaved[2 * f + 1];
}

void mergeChannelsPortable(const uint16_t* left, const uint16_t* right, uint32_t words,
                           uint16_t* interleaved) noexcept {
  for (uint32_t f = 0; f < (words + 1) / 2; ++f) interleaved[2 * f] = left[f];
  for (uint32_t f = 0; f < words / 2; ++f) interleaved[2 * f + 1] = right[f];
}

}  // namespace quorvane::reverb_kernels
