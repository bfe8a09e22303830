#include <immintrin.h>

#include "pidigits/fast_expm_kernels.h"

namespace quorvane::expm_kernels {
namespace {

// Side terms taken per pass: eight vectors of four lanes give a block more
// passes than terms.
constexpr size_t kSideStepsPerPass = 1;
constexpr size_t kLanes = 4;
// Independent vectors in flight: one pass is a chain of five dependent
// operations of about fifteen cycles in all.
constexpr size_t kGroup = 8;

// Exponentiates V vectors of four lanes side by side, with remainders kept
// in [0, a) (Exact = false) or, while every square is exact, in about
// [-a/2, a/2] (Exact = true).
template <size_t V, bool Exact>
[[gnu::target("avx2,fma")]] void expmVectors(const int32_t* p, const double* a, double* t,
                                             double* u, FractionPair& side) {
  // A local copy, whose sums stay in a register.
  FractionPair pending = side;
  const __m256d one = _mm256_set1_pd(1.0);
  const __m256d shrink = _mm256_set1_pd(kInverseShrink);
  const __m256i timesSixteen = _mm256_set1_epi64x(int64_t{4} << 52);
  constexpr int kRounding =
      (Exact ? _MM_FROUND_TO_NEAREST_INT : _MM_FROUND_TO_NEG_INF) | _MM_FROUND_NO_EXC;
  // Read from memory in every pass, so that the registers hold the remainders.
  struct alignas(32) {
    __m256d modulus[V];
    __m256d inverse[V];
    __m256i exponent[V];
  } lanes;
  __m256d* const modulus = lanes.modulus;
  __m256d* const inverse = lanes.inverse;
  __m256i* const exponent = lanes.exponent;
  __m256d r[V];
  uint32_t allBits = 0;
  for (size_t v = 0; v < V; ++v) {
    modulus[v] = _mm256_loadu_pd(a + v * kLanes);
    inverse[v] = _mm256_mul_pd(_mm256_div_pd(one, modulus[v]), shrink);
    exponent[v] =
        _mm256_cvtepi32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + v * kLanes)));
    r[v] = one;
  }
  for (size_t i = 0; i < V * kLanes; ++i) {
    allBits |= static_cast<uint32_t>(p[i]);
  }
  for (int bit = exponentBits(allBits) - 1; bit >= 0; --bit) {
    pending.advance(kSideStepsPerPass);
    const __m256i bitMask = _mm256_set1_epi64x(int64_t{1} << bit);
    // Unrolled, so that the remainders stay in registers.
#pragma GCC unroll 16
    for (size_t v = 0; v < V; ++v) {
      const __m256i bitSet = _mm256_cmpeq_epi64(_mm256_and_si256(exponent[v], bitMask), bitMask);
      // 16 * r by adding 4 to the binary exponent, off the multipliers (see
      // the notes on the kernels for a zero remainder).
      const __m256d scaled = _mm256_castsi256_pd(
          _mm256_add_epi64(_mm256_castpd_si256(r[v]), _mm256_and_si256(bitSet, timesSixteen)));
      const __m256d x = _mm256_mul_pd(r[v], scaled);
      const __m256d q = _mm256_round_pd(_mm256_mul_pd(x, inverse[v]), kRounding);
      const __m256d remainder = _mm256_fnmadd_pd(q, modulus[v], x);
      if constexpr (Exact) {
        r[v] = remainder;
      } else {
        const __m256d reduced = _mm256_sub_pd(remainder, modulus[v]);
        // remainder is in [0, 2a): keep it where subtracting a went negative.
        r[v] = _mm256_blendv_pd(reduced, remainder, reduced);
      }
    }
  }
  for (size_t v = 0; v < V; ++v) {
    if constexpr (Exact) {
      const __m256d negative = _mm256_cmp_pd(r[v], _mm256_setzero_pd(), _CMP_LT_OQ);
      r[v] = _mm256_add_pd(r[v], _mm256_and_pd(negative, modulus[v]));
    }
    _mm256_storeu_pd(t + v * kLanes, r[v]);
    _mm256_storeu_pd(u + v * kLanes, _mm256_div_pd(r[v], modulus[v]));
  }
  side = pending;
}

template <size_t V>
[[gnu::target("avx2,fma")]] void expmVectors(const int32_t* p, const double* a, double* t,
                                             double* u, FractionPair& side) {
  const __m256d largestExact = _mm256_set1_pd(kLargestExactModulus);
  __m256d inexact = _mm256_setzero_pd();
  for (size_t v = 0; v < V; ++v) {
    inexact = _mm256_or_pd(
        inexact, _mm256_cmp_pd(_mm256_loadu_pd(a + v * kLanes), largestExact, _CMP_GT_OQ));
  }
  if (_mm256_movemask_pd(inexact) == 0) {
    expmVectors<V, true>(p, a, t, u, side);
  } else {
    expmVectors<V, false>(p, a, t, u, side);
  }
}

}  // namespace

void expmBlockAvx2(const int32_t* p, const double* a, double* t, double* u, size_t count,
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
