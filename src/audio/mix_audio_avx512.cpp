#include <immintrin.h>

#include "audio/mix_kernels.h"

namespace quorvane::mix_kernels {

// GCC 12's AVX-512 headers fill the unused merge operand of unmasked forms
// from a deliberately uninitialized variable; clang has no such warning.
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// 32-bit lanes: the multiply wraps exactly as the library's does, so every
// volume stays on the vector path, and the narrowing keeps the low 16 bits.
[[gnu::target("avx512f,avx2")]] void mixAvx512(uint8_t* dst, const uint8_t* src, uint32_t words,
                                               int volume) {
  constexpr uint32_t kLanes = 16;
  const __m512i factor = _mm512_set1_epi32(volume);
  uint32_t w = 0;
  for (; w + kLanes <= words; w += kLanes) {
    const __m512i s =
        _mm512_cvtepi16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 2 * w)));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + 2 * w));
    const __m512i product = _mm512_mullo_epi32(s, factor);
    // 127 for a negative product makes the shift truncate toward zero.
    const __m512i roundUp = _mm512_srli_epi32(_mm512_srai_epi32(product, 31), 25);
    const __m512i quotient = _mm512_srai_epi32(_mm512_add_epi32(product, roundUp), 7);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 2 * w),
                        _mm256_adds_epi16(d, _mm512_cvtepi32_epi16(quotient)));
  }
  mixPortable(dst + 2 * w, src + 2 * w, words - w, volume);
}

}  // namespace quorvane::mix_kernels
