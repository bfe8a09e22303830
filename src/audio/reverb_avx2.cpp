#include <immintrin.h>

#include "audio/reverb_kernels.h"

namespace quorvane::reverb_kernels {

// now / 300 for every 16-bit now: ((now >> 1) * 55925) >> 23, checked over
// all of them in the test.
inline constexpr int kDecayPreShift = 1;
inline constexpr uint16_t kDecayMultiplier = 55925;
inline constexpr int kDecayPostShift = 7;

// In 16-bit lanes the sum wraps by itself; whether its signed value left the
// range follows from which of the two steps overflowed. The decay is never
// negative. A pair dst + src that fits makes a wrap exactly when adding the
// decay overflows. A pair over the top wraps to a negative number that the
// decay cannot push over again: a wrap. A pair below the bottom wraps to
// itself plus 65536, and the true sum comes back into range exactly when
// adding the decay overflows. So a word wraps when exactly one step overflows.
[[gnu::target("avx2,popcnt")]] uint32_t crossFeedAvx2(uint16_t* dst, const uint16_t* src,
                                                      const uint16_t* now,
                                                      uint32_t count) noexcept {
  constexpr uint32_t kLanes = 16;
  const __m256i multiplier = _mm256_set1_epi16(static_cast<int16_t>(kDecayMultiplier));
  uint64_t wrappedBytes = 0;  // two mask bytes per wrapped word
  uint32_t i = 0;
  for (; i + kLanes <= count; i += kLanes) {
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    const __m256i n = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(now + i));
    const __m256i decay = _mm256_srli_epi16(
        _mm256_mulhi_epu16(_mm256_srli_epi16(n, kDecayPreShift), multiplier), kDecayPostShift);
    const __m256i pair = _mm256_add_epi16(d, s);
    const __m256i pairFits = _mm256_cmpeq_epi16(_mm256_adds_epi16(d, s), pair);
    const __m256i sum = _mm256_add_epi16(pair, decay);
    const __m256i sumFits = _mm256_cmpeq_epi16(_mm256_adds_epi16(pair, decay), sum);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), sum);
    const auto wrapped =
        static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_xor_si256(pairFits, sumFits)));
    wrappedBytes += static_cast<uint64_t>(_mm_popcnt_u32(wrapped));
  }
  return static_cast<uint32_t>(wrappedBytes / 2) +
         crossFeedPortable(dst + i, src + i, now + i, count - i);
}

// 16 frames at a time: the left word is the low half of each 32-bit frame.
[[gnu::target("avx2")]] void splitChannelsAvx2(const uint16_t* interleaved, uint32_t words,
                                               uint16_t* left, uint16_t* right) noexcept {
  constexpr uint32_t kFrames = 16;
  const __m256i lowHalf = _mm256_set1_epi32(0xFFFF);
  uint32_t f = 0;
  for (; 2 * (f + kFrames) <= words; f += kFrames) {
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(interleaved + 2 * f));
    const __m256i second =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(interleaved + 2 * f + 16));
    // The packs work within 128-bit halves; the permute puts them in order.
    const __m256i lefts =
        _mm256_packus_epi32(_mm256_and_si256(first, lowHalf), _mm256_and_si256(second, lowHalf));
    const __m256i rights =
        _mm256_packus_epi32(_mm256_srli_epi32(first, 16), _mm256_srli_epi32(second, 16));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(left + f),
                        _mm256_permute4x64_epi64(lefts, 0xD8));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(right + f),
                        _mm256_permute4x64_epi64(rights, 0xD8));
  }
  splitChannelsPortable(interleaved + 2 * f, words - 2 * f, left + f, right + f);
}

[[gnu::target("avx2")]] void mergeChannelsAvx2(const uint16_t* left, const uint16_t* right,
                                               uint32_t words, uint16_t* interleaved) noexcept {
  constexpr uint32_t kFrames = 16;
  uint32_t f = 0;
  for (; 2 * (f + kFrames) <= words; f += kFrames) {
    const __m256i lefts = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(left + f));
    const __m256i rights = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(right + f));
    // Frames 0-3 and 8-11, then 4-7 and 12-15, each 128-bit half in order.
    const __m256i low = _mm256_unpacklo_epi16(lefts, rights);
    const __m256i high = _mm256_unpackhi_epi16(lefts, rights);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(interleaved + 2 * f),
                        _mm256_permute2x128_si256(low, high, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(interleaved + 2 * f + 16),
                        _mm256_permute2x128_si256(low, high, 0x31));
  }
  mergeChannelsPortable(left + f, right + f, words - 2 * f, interleaved + 2 * f);
}

}  // namespace quorvane::reverb_kernels
