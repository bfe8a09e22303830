/*
 * Mixes word by word in ascending order, which overlapping buffers rely on; memcpy allows odd
 * addresses.
 */
#include <cstring>

#include "audio/mix_kernels.h"

namespace quorvane::mix_kernels {

void mixPortable(uint8_t* dst, const uint8_t* src, uint32_t words, int volume) noexcept {
  for (uint32_t w = 0; w < words; ++w) {
    int16_t d;
    int16_t s;
    std::memcpy(&s, src + 2 * w, 2);
    std::memcpy(&d, dst + 2 * w, 2);
    d = mixedSample(d, s, volume);
    std::memcpy(dst + 2 * w, &d, 2);
  }
}

}  // namespace quorvane::mix_kernels
