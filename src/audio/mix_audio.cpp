/*
 * Picks the kernel that mixes one buffer into another, by the given level or the best one here.
 */
#include "audio/mix_audio.h"

#include "audio/mix_kernels.h"

namespace quorvane {

void mixAudio(SimdLevel level, uint8_t* dst, const uint8_t* src, uint32_t len,
              int volume) noexcept {
  const uint32_t words = len / 2;
  // With dst one word after src, each word read is the one just written; a vector load would fetch
  // 16 old ones. A dst before src only overwrites words already read.
  const auto dstAt = reinterpret_cast<uintptr_t>(dst);
  const auto srcAt = reinterpret_cast<uintptr_t>(src);
  // A dst just after src reads samples this very mix has written, in order.
  if (dstAt > srcAt && dstAt - srcAt < uintptr_t{2} * words) level = SimdLevel::portable;
  switch (level) {
    case SimdLevel::avx512:
      mix_kernels::mixAvx512(dst, src, words, volume);
      return;
    case SimdLevel::avx2:
      mix_kernels::mixAvx2(dst, src, words, volume);
      return;
    case SimdLevel::portable:
      break;
  }
  mix_kernels::mixPortable(dst, src, words, volume);
}

void mixAudio(uint8_t* dst, const uint8_t* src, uint32_t len, int volume) noexcept {
  mixAudio(bestSimdLevel(), dst, src, len, volume);
}

}  // namespace quorvane
