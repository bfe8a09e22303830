#include <immintrin.h>

#include "pidigits/fast_expm_kernels.h"

namespace quorvane::expm_kernels {
namespace {

// Side terms taken per pass: a pass of sixteen vectors lasts about as long as
// three of their additions, and a block has enough passes for all its terms.
constexpr size_t kSideStepsPerPass = 3;
constexpr size_t kLanes = 8;
// Independent vectors in flight: one pass is a chain of five dependent
// operations of about fifteen cycles, and each vector keeps the multipliers
// busy for about two of them.
constexpr size_t kGroup = 16;
// The unmasked forms of some intrinsics trip a false uninitialised-value
// warning in GCC 12; the zero-masked forms with every lane set are the same.
constexpr __mmask8 kAllLanes = 0xFF;

// Exponentiates V vectors of eight lanes side by side, with remainders kept
// in [0, a) (Exact = false) or, while every square is exact, in about
// [-a/2, a/2] (Exact = true).
template <size_t V, bool Exact>
[[gnu::target("avx512f")]] void expmVectors(const int32_t* p, const double* a, double* t, double* u,
                                            FractionPair& side) {
  // A local copy, whose sums stay in a register.
  FractionPair pending = side;
  const __m512d one = _mm512_set1_pd(1.0);
  const __m512d shrink = _mm512_set1_pd(kInverseShrink);
  const __m512i timesSixteen = _mm512_set1_epi64(int64_t{4} << 52);
  constexpr int kRounding =
      (Exact ? _MM_FROUND_TO_NEAREST_INT : _MM_FROUND_TO_NEG_INF) | _MM_FROUND_NO_EXC;
  // Read from memory in every pass, so that the registers hold the remainders.
  struct alignas(64) {
    __m512d modulus[V];
    __m512d inverse[V];
    __m512i exponent[V];
  } lanes;
  __m512d* const modulus = lanes.modulus;
  __m512d* const inverse = lanes.inverse;
  __m512i* const exponent = lanes.exponent;
  __m512d r[V];
  uint32_t allBits = 0;
  for (size_t v = 0; v < V; ++v) {
    modulus[v] = _mm512_loadu_pd(a + v * kLanes);
    inverse[v] = _mm512_mul_pd(_mm512_div_pd(one, modulus[v]), shrink);
    exponent[v] = _mm512_maskz_cvtepi32_epi64(
        kAllLanes, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + v * kLanes)));
    r[v] = one;
  }
  for (size_t i = 0; i < V * kLanes; ++i) {
    allBits |= static_cast<uint32_t>(p[i]);
  }
  for (int bit = exponentBits(allBits) - 1; bit >= 0; --bit) {
    pending.advance(kSideStepsPerPass);
    const __m512i bitMask = _mm512_set1_epi64(int64_t{1} << bit);
    // Unrolled, so that the remainders stay in registers.
#pragma GCC unroll 32
    for (size_t v = 0; v < V; ++v) {
      // 16 * r by adding 4 to the binary exponent, off the multipliers (see
      // the notes on the kernels for a zero remainder).
      const __m512d scaled = _mm512_castsi512_pd(_mm512_mask_add_epi64(
          _mm512_castpd_si512(r[v]), _mm512_test_epi64_mask(exponent[v], bitMask),
          _mm512_castpd_si512(r[v]), timesSixteen));
      const __m512d x = _mm512_mul_pd(r[v], scaled);
      const __m512d q =
          _mm512_maskz_roundscale_pd(kAllLanes, _mm512_mul_pd(x, inverse[v]), kRounding);
      const __m512d remainder = _mm512_fnmadd_pd(q, modulus[v], x);
      if constexpr (Exact) {
        r[v] = remainder;
      } else {
        const __m512d reduced = _mm512_sub_pd(remainder, modulus[v]);
        // remainder is in [0, 2a): as unsigned integers a negative reduced
        // value is larger than any non-negative one, so the minimum picks it
        // only when it is the true remainder.
        r[v] = _mm512_castsi512_pd(_mm512_maskz_min_epu64(kAllLanes, _mm512_castpd_si512(reduced),
                                                          _mm512_castpd_si512(remainder)));
      }
    }
  }
  for (size_t v = 0; v < V; ++v) {
    if constexpr (Exact) {
      const __mmask8 negative = _mm512_cmp_pd_mask(r[v], _mm512_setzero_pd(), _CMP_LT_OQ);
      r[v] = _mm512_mask_add_pd(r[v], negative, r[v], modulus[v]);
    }
    _mm512_storeu_pd(t + v * kLanes, r[v]);
    _mm512_storeu_pd(u + v * kLanes, _mm512_div_pd(r[v], modulus[v]));
  }
  side = pending;
}

template <size_t V>
[[gnu::target("avx512f")]] void expmVectors(const int32_t* p, const double* a, double* t, double* u,
                                            FractionPair& side) {
  const __m512d largestExact = _mm512_set1_pd(kLargestExactModulus);
  __mmask8 inexact = 0;
  for (size_t v = 0; v < V; ++v) {
    inexact |= _mm512_cmp_pd_mask(_mm512_loadu_pd(a + v * kLanes), largestExact, _CMP_GT_OQ);
  }
  if (inexact == 0) {
    expmVectors<V, true>(p, a, t, u, side);
  } else {
    expmVectors<V, false>(p, a, t, u, side);
  }
}

}  // namespace

void expmBlockAvx512(const int32_t* p, const double* a, double* t, double* u, size_t count,
                     FractionPair& side) {
  size_t i = 0;
  for (; i + kGroup * kLanes <= count; i += kGroup * kLanes) {
    expmVectors<kGroup>(p + i, a + i, t + i, u + i, side);
  }
  for (; i + kLanes <= count; i += kLanes) {
    expmVectors<1>(p + i, a + i, t + i, u + i, side);
  }
  expmBlockPortable(p + i, a + i, t + i, u + i, count - i, side);
}

}  // namespace quorvane::expm_kernels
