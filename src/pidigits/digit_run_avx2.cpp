/*
 * Supplies the AVX2 operations that the shared run kernels are built from, and the entry points
 * that digit_run.cpp calls for that level. The kernel header is included after Avx2Lanes and
 * inside the target region, so its templates are compiled with AVX2 and fused multiply-add; the
 * entry points may run only on a processor that has both. Avx2Lanes sits in an unnamed namespace,
 * which keeps these template instances local to this file.
 */
#include <immintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "pidigits/digit_run_kernels.h"
#include "pidigits/fast_expm_kernels.h"

// Everything from here on, the shared run kernels included, is compiled for
// AVX2 with fused multiply-add.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,fma")
#endif

namespace quorvane::run_kernels {
namespace {

struct Avx2Lanes {
  static constexpr size_t kStepGroup = 8;
  static constexpr size_t kWidth = 4;
  using Real = __m256d;
  using Mask = __m256d;  // all bits set in the lanes that are selected
  using Exponent = __m256i;

  static Real load(const double* from) { return _mm256_loadu_pd(from); }
  static Real broadcast(double x) { return _mm256_set1_pd(x); }
  static void store(double* to, Real x) { _mm256_storeu_pd(to, x); }
  static Real div(Real x, Real a) { return _mm256_div_pd(x, a); }
  // pass corrects a quotient that is one too small but not one too large, so the reciprocal is
  // scaled by kInverseShrink before it is used.
  static Real inverse(Real a) {
    return _mm256_mul_pd(_mm256_div_pd(_mm256_set1_pd(1.0), a),
                         _mm256_set1_pd(expm_kernels::kInverseShrink));
  }
  // Widened to 64 bits so that each exponent lines up with the double in the same lane.
  static Exponent loadExponents(const int32_t* from) {
    return _mm256_cvtepi32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
  }
  static Mask bitOf(Exponent e, int bit) {
    const __m256i mask = _mm256_set1_epi64x(int64_t{1} << bit);
    return _mm256_castsi256_pd(_mm256_cmpeq_epi64(_mm256_and_si256(e, mask), mask));
  }
  static Mask invert(Mask m) {
    return _mm256_xor_pd(m, _mm256_castsi256_pd(_mm256_set1_epi64x(-1)));
  }
  // The blend looks only at each lane's sign bit and takes its second operand where that is set.
  static Real select(Mask m, Real ifSet, Real ifClear) {
    return _mm256_blendv_pd(ifClear, ifSet, m);
  }

  // s + u is in [0, 2): s + u - 1 where that is not negative (its sign picks).
  static Real addFractions(Real s, Real u) {
    // 0.75 + 0.5 gives less = 0.25, which is taken; 0.25 + 0.5 gives less = -0.25, so the sum 0.75
    // stays. A sum of exactly 1 becomes 0.
    const __m256d sum = _mm256_add_pd(s, u);
    const __m256d less = _mm256_sub_pd(sum, _mm256_set1_pd(1.0));
    return _mm256_blendv_pd(less, sum, less);
  }
  // In place: four rows in, their four columns out.
  static void transpose(Real* square) {
    const __m256d even01 = _mm256_unpacklo_pd(square[0], square[1]);
    const __m256d odd01 = _mm256_unpackhi_pd(square[0], square[1]);
    const __m256d even23 = _mm256_unpacklo_pd(square[2], square[3]);
    const __m256d odd23 = _mm256_unpackhi_pd(square[2], square[3]);
    square[0] = _mm256_permute2f128_pd(even01, even23, 0x20);
    square[1] = _mm256_permute2f128_pd(odd01, odd23, 0x20);
    square[2] = _mm256_permute2f128_pd(even01, even23, 0x31);
    square[3] = _mm256_permute2f128_pd(odd01, odd23, 0x31);
  }

  // The pass of the inexact kernel (fast_expm_avx2.cpp).
  static Real pass(Real r, Mask sixteen, Real a, Real inverse) {
    // Adding 4 to the exponent field multiplies by 16, so x is r * r or 16 * r * r. A zero r turns
    // into a tiny number here, but the product with r is still zero.
    const __m256d scaled = _mm256_castsi256_pd(_mm256_add_epi64(
        _mm256_castpd_si256(r),
        _mm256_and_si256(_mm256_castpd_si256(sixteen), _mm256_set1_epi64x(int64_t{4} << 52))));
    const __m256d x = _mm256_mul_pd(r, scaled);
    const __m256d q =
        _mm256_round_pd(_mm256_mul_pd(x, inverse), _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    // Fused, so q * a is not rounded on its own. For r = 3 with the bit set and a = 17, x is 144,
    // q is 8 and the remainder 8; subtracting a would go negative, so 8 is kept.
    const __m256d remainder = _mm256_fnmadd_pd(q, a, x);
    const __m256d reduced = _mm256_sub_pd(remainder, a);
    return _mm256_blendv_pd(reduced, remainder, reduced);
  }

  // The result is signed, about -a/2 to a/2: x = 100 and a = 17 give q = 6 and -2. Smaller factors
  // keep the next product smaller.
  static Real nearestRemainder(Real x, Real a, Real inverse) {
    const __m256d q =
        _mm256_round_pd(_mm256_mul_pd(x, inverse), _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    return _mm256_fnmadd_pd(q, a, x);
  }
  // 2^32 is 16^8, the factor between neighbouring positions, so this constant is tied to
  // kRunStride. For a = 9 it is 4.
  static Real stepFactor(Real a, Real inverse) {
    return nearestRemainder(_mm256_set1_pd(0x1p32), a, inverse);
  }
  static Real step(Real t, Real factor, Real a, Real inverse) {
    return nearestRemainder(_mm256_mul_pd(t, factor), a, inverse);
  }
  // Brings a signed remainder back to the range from 0 up to a: -2 becomes 15 for a = 17.
  static Real canonical(Real t, Real a) {
    return _mm256_add_pd(t, _mm256_and_pd(_mm256_cmp_pd(t, _mm256_setzero_pd(), _CMP_LT_OQ), a));
  }
};

}  // namespace
}  // namespace quorvane::run_kernels

#include "pidigits/digit_run_lanes.h"

namespace quorvane::run_kernels {

// t0 holds the first position's remainders, and u receives the quotients for addQuotientsAvx2 to
// sum.
void stepQuotientsAvx2(const RunTerms& terms, const double* t0, double* u, size_t uStride) {
  stepQuotients<Avx2Lanes>(terms, t0, u, uStride);
}

void stepSumsAvx2(const RunTerms& terms, const double* t0, double* sums) {
  stepSums<Avx2Lanes>(terms, t0, sums);
}

void treeTermsAvx2(const RunTerms& terms, const double* top0, const double* top1, double* scratch,
                   double* u, size_t uStride) {
  treeTerms<Avx2Lanes>(terms, top0, top1, scratch, u, uStride);
}

// Adds to sums in place; digit_run.cpp passes the padded number of positions.
void addQuotientsAvx2(const double* u, size_t uStride, size_t terms, int32_t positions,
                      double* sums) {
  addQuotients<Avx2Lanes>(u, uStride, terms, positions, sums);
}

}  // namespace quorvane::run_kernels

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
