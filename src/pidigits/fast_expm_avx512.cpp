#include <immintrin.h>

#include "pidigits/fast_expm_kernels.h"

namespace quorvane::expm_kernels {
namespace {

constexpr size_t kLanes = 8;
// Independent vectors in flight, enough to hide the latency of one pass.
constexpr size_t kGroup = 4;
// The unmasked forms of some intrinsics trip a false uninitialised-value
// warning in GCC 12; the zero-masked forms with every lane set are the same.
constexpr __mmask8 kAllLanes = 0xFF;

// Exponentiates V vectors of eight lanes side by side.
template <size_t V>
[[gnu::target("avx512f")]] void expmVectors(const int32_t* p, const double* a, double* t,
                                            double* u) {
  const __m512d one = _mm512_set1_pd(1.0);
  const __m512d sixteen = _mm512_set1_pd(16.0);
  const __m512d shrink = _mm512_set1_pd(kInverseShrink);
  __m512d modulus[V];
  __m512d inverse[V];
  __m512i exponent[V];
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
    const __m512i bitMask = _mm512_set1_epi64(int64_t{1} << bit);
    for (size_t v = 0; v < V; ++v) {
      __m512d x = _mm512_mul_pd(r[v], r[v]);
      x = _mm512_mask_mul_pd(x, _mm512_test_epi64_mask(exponent[v], bitMask), x, sixteen);
      const __m512d q = _mm512_maskz_roundscale_pd(kAllLanes, _mm512_mul_pd(x, inverse[v]),
                                                   _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
      const __m512d remainder = _mm512_fnmadd_pd(q, modulus[v], x);
      const __m512d reduced = _mm512_sub_pd(remainder, modulus[v]);
      // remainder is in [0, 2a): as unsigned integers a negative reduced
      // value is larger than any non-negative one, so the minimum picks it
      // only when it is the true remainder.
      r[v] = _mm512_castsi512_pd(_mm512_maskz_min_epu64(kAllLanes, _mm512_castpd_si512(reduced),
                                                        _mm512_castpd_si512(remainder)));
    }
  }
  for (size_t v = 0; v < V; ++v) {
    _mm512_storeu_pd(t + v * kLanes, r[v]);
    _mm512_storeu_pd(u + v * kLanes, _mm512_div_pd(r[v], modulus[v]));
  }
}

}  // namespace

void expmBlockAvx512(const int32_t* p, const double* a, double* t, double* u, size_t count) {
  size_t i = 0;
  for (; i + kGroup * kLanes <= count; i += kGroup * kLanes) {
    expmVectors<kGroup>(p + i, a + i, t + i, u + i);
  }
  for (; i + kLanes <= count; i += kLanes) {
    expmVectors<1>(p + i, a + i, t + i, u + i);
  }
  expmBlockPortable(p + i, a + i, t + i, u + i, count - i);
}

}  // namespace quorvane::expm_kernels
