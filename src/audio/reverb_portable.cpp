#include "audio/reverb_kernels.h"

namespace quorvane::reverb_kernels {

uint32_t crossFeedPortable(uint16_t* __restrict dst, const uint16_t* __restrict src,
                           const uint16_t* __restrict now, uint32_t count) {
  uint32_t wraps = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const int32_t sum = int32_t{static_cast<int16_t>(dst[i])} +
                        int32_t{static_cast<int16_t>(src[i])} + now[i] / kDecayDivisor;
    dst[i] = static_cast<uint16_t>(sum);
    wraps += static_cast<uint32_t>(sum != static_cast<int16_t>(sum));
  }
  return wraps;
}

void splitChannelsPortable(const uint16_t* interleaved, uint32_t words, uint16_t* left,
                           uint16_t* right) {
  for (uint32_t w = 0; w < words; ++w) {
    (w % 2 == 0 ? left : right)[w / 2] = interleaved[w];
  }
}

void mergeChannelsPortable(const uint16_t* left, const uint16_t* right, uint32_t words,
                           uint16_t* interleaved) {
  for (uint32_t w = 0; w < words; ++w) {
    interleaved[w] = (w % 2 == 0 ? left : right)[w / 2];
  }
}

}  // namespace quorvane::reverb_kernels
