/*
 * Mixes 16 samples at a time by multiplying magnitudes and restoring the signs afterwards, then
 * leaves the rest to mixPortable.
 */
#include <immintrin.h>

#include "audio/mix_kernels.h"

namespace quorvane::mix_kernels {

[[gnu::target("avx2")]] void mixAvx2(uint8_t* dst, const uint8_t* src, uint32_t words,
                                     int volume) noexcept {
  constexpr uint32_t kLanes = 16;
  uint32_t w = 0;
  if (vectorVolume(volume)) {
    // 32768 becomes 0x8000, which the unsigned multiplies read as 32768.
    const __m256i magnitude =
        _mm256_set1_epi16(static_cast<int16_t>(volume < 0 ? -volume : volume));
    const __m256i volumeSign = _mm256_set1_epi16(volume < 0 ? -1 : 1);
    for (; w + kLanes <= words; w += kLanes) {
      const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 2 * w));
      const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + 2 * w));
      // |s| of -32768 is 0x8000, again 32768 to the unsigned multiplies.
      const __m256i sourceMagnitude = _mm256_abs_epi16(s);
      const __m256i productLow = _mm256_mullo_epi16(sourceMagnitude, magnitude);
      const __m256i productHigh = _mm256_mulhi_epu16(sourceMagnitude, magnitude);
      // Joins the product's halves shifted right by 7: 3000 * 200 = 600000 has high 9 and low
      // 10176, giving 4608 + 79 = 4687.
      const __m256i quotientMagnitude =
          _mm256_or_si256(_mm256_srli_epi16(productLow, 7), _mm256_slli_epi16(productHigh, 9));
      // Signs come back after the shift, so -3 at volume 64 gives -1, not -2.
      const __m256i quotient =
          _mm256_sign_epi16(_mm256_sign_epi16(quotientMagnitude, s), volumeSign);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 2 * w), _mm256_adds_epi16(d, quotient));
    }
  }
  // Takes the last words short of 16, or all of them when vectorVolume refused the volume.
  mixPortable(dst + 2 * w, src + 2 * w, words - w, volume);
}

}  // namespace quorvane::mix_kernels
