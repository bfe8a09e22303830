/*
 * Supplies the AVX-512 operations for the shared run kernels, eight doubles at a time, and the
 * entry points that digit_run.cpp calls for that level. Avx512Lanes offers the same set of
 * operations as its AVX2 counterpart, but its masks are one bit per lane in a mask register
 * instead of full vectors. The kernel header has to follow the struct inside the target region, so
 * that its templates are compiled for AVX-512; the entry points may run only where the processor
 * supports it.
 */
#include <immintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "pidigits/digit_run_kernels.h"
#include "pidigits/fast_expm_kernels.h"

// Everything from here on, the shared run kernels included, is compiled for
// AVX-512.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f")
#endif

namespace quorvane::run_kernels {
namespace {

// The zero-masked forms with every lane set stand for the unmasked ones, as
// in fast_expm_avx512.cpp (GCC 12 warns about some of the unmasked ones).
constexpr __mmask8 kAllLanes = 0xFF;

struct Avx512Lanes {
  static constexpr size_t kStepGroup = 6;
  static constexpr size_t kWidth = 8;
  using Real = __m512d;
  using Mask = __mmask8;
  using Exponent = __m512i;

  static Real load(const double* from) { return _mm512_loadu_pd(from); }
  static Real broadcast(double x) { return _mm512_set1_pd(x); }
  static void store(double* to, Real x) { _mm512_storeu_pd(to, x); }
  static Real div(Real x, Real a) { return _mm512_div_pd(x, a); }
  // Scaled by kInverseShrink because pass can repair a quotient that is one too small, but not one
  // that is too large.
  static Real inverse(Real a) {
    return _mm512_mul_pd(_mm512_div_pd(_mm512_set1_pd(1.0), a),
                         _mm512_set1_pd(expm_kernels::kInverseShrink));
  }
  static Exponent loadExponents(const int32_t* from) {
    return _mm512_maskz_cvtepi32_epi64(kAllLanes,
                                       _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)));
  }
  // The mask has a single bit, so a nonzero AND means that this bit is set: for exponent 13, bits
  // 0, 2 and 3 select the lane and bit 1 does not.
  static Mask bitOf(Exponent e, int bit) {
    return _mm512_test_epi64_mask(e, _mm512_set1_epi64(int64_t{1} << bit));
  }
  // The complement is computed as an int, and the cast cuts it back to the eight lanes.
  static Mask invert(Mask m) { return static_cast<Mask>(~m); }
  static Real select(Mask m, Real ifSet, Real ifClear) {
    return _mm512_mask_blend_pd(m, ifClear, ifSet);
  }

  // s + u is in [0, 2): s + u - 1 where that is not negative, the test done
  // by the unsigned minimum as in pass (a chain of three operations, without
  // a mask register).
  static Real addFractions(Real s, Real u) {
    // A negative double has its top bit set and so is the larger one as an unsigned integer; of
    // two non-negative doubles the smaller also has the smaller bits. 0.75 + 0.5 therefore yields
    // 0.25, and 0.25 + 0.5 stays 0.75 because less is -0.25.
    const __m512d sum = _mm512_add_pd(s, u);
    const __m512d less = _mm512_sub_pd(sum, _mm512_set1_pd(1.0));
    return _mm512_castsi512_pd(
        _mm512_maskz_min_epu64(kAllLanes, _mm512_castpd_si512(less), _mm512_castpd_si512(sum)));
  }
  // In place, eight rows in and their eight columns out: pairs of rows
  // interleaved, then pairs of pairs, then the halves.
  static void transpose(Real* square) {
    __m512d pairs[8];
    for (size_t i = 0; i < 8; i += 2) {
      pairs[i] = _mm512_maskz_unpacklo_pd(kAllLanes, square[i], square[i + 1]);      // 0, 2, 4, 6
      pairs[i + 1] = _mm512_maskz_unpackhi_pd(kAllLanes, square[i], square[i + 1]);  // 1, 3, 5, 7
    }
    // Indices 0 to 7 pick from the first operand and 8 to 15 from the second, with the highest
    // lane written first. Read from the low end, lowPairs is 0, 1, 8, 9, 4, 5, 12, 13: column 0 of
    // four rows, then column 4 of the same rows.
    const __m512i lowPairs = _mm512_set_epi64(13, 12, 5, 4, 9, 8, 1, 0);
    const __m512i highPairs = _mm512_set_epi64(15, 14, 7, 6, 11, 10, 3, 2);
    __m512d quads[8];  // rows 0-3 or 4-7 of columns (0, 4), (2, 6), (1, 5), (3, 7)
    for (size_t half = 0; half < 2; ++half) {
      const __m512d* p = pairs + 4 * half;
      quads[4 * half + 0] = _mm512_permutex2var_pd(p[0], lowPairs, p[2]);
      quads[4 * half + 1] = _mm512_permutex2var_pd(p[0], highPairs, p[2]);
      quads[4 * half + 2] = _mm512_permutex2var_pd(p[1], lowPairs, p[3]);
      quads[4 * half + 3] = _mm512_permutex2var_pd(p[1], highPairs, p[3]);
    }
    const __m512i lowHalves = _mm512_set_epi64(11, 10, 9, 8, 3, 2, 1, 0);
    const __m512i highHalves = _mm512_set_epi64(15, 14, 13, 12, 7, 6, 5, 4);
    // The quads come out in the column order 0, 2, 1, 3, and each also carries the column four
    // higher in its upper half. Writing over square is fine by now, since all rows have been
    // copied into pairs.
    constexpr size_t kColumnOf[4] = {0, 2, 1, 3};
    for (size_t q = 0; q < 4; ++q) {
      square[kColumnOf[q]] = _mm512_permutex2var_pd(quads[q], lowHalves, quads[4 + q]);
      square[kColumnOf[q] + 4] = _mm512_permutex2var_pd(quads[q], highHalves, quads[4 + q]);
    }
  }

  // The pass of the inexact kernel (fast_expm_avx512.cpp).
  static Real pass(Real r, Mask sixteen, Real a, Real inverse) {
    // Lanes with the bit set get 4 added to their exponent field, which multiplies by 16, so one
    // pass squares r and takes in the next exponent bit. Zero stays zero, because the changed
    // value is multiplied by r.
    const __m512d scaled = _mm512_castsi512_pd(
        _mm512_mask_add_epi64(_mm512_castpd_si512(r), sixteen, _mm512_castpd_si512(r),
                              _mm512_set1_epi64(int64_t{4} << 52)));
    const __m512d x = _mm512_mul_pd(r, scaled);
    const __m512d q = _mm512_maskz_roundscale_pd(kAllLanes, _mm512_mul_pd(x, inverse),
                                                 _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    // The fused form does not round q * a separately. The remainder may still be a or more when q
    // is one too small; then reduced is non-negative and smaller, and the unsigned minimum picks
    // it. Otherwise reduced is negative and the remainder stays.
    const __m512d remainder = _mm512_fnmadd_pd(q, a, x);
    const __m512d reduced = _mm512_sub_pd(remainder, a);
    return _mm512_castsi512_pd(_mm512_maskz_min_epu64(kAllLanes, _mm512_castpd_si512(reduced),
                                                      _mm512_castpd_si512(remainder)));
  }

  // Rounding to nearest leaves a signed remainder of at most about half of a, so products of two
  // of them stay about a quarter as large as with remainders up to a.
  static Real nearestRemainder(Real x, Real a, Real inverse) {
    const __m512d q = _mm512_maskz_roundscale_pd(kAllLanes, _mm512_mul_pd(x, inverse),
                                                 _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    return _mm512_fnmadd_pd(q, a, x);
  }
  // 2^32 is 16^8, one stride of eight positions; a different kRunStride would need a different
  // constant.
  static Real stepFactor(Real a, Real inverse) {
    return nearestRemainder(_mm512_set1_pd(0x1p32), a, inverse);
  }
  static Real step(Real t, Real factor, Real a, Real inverse) {
    return nearestRemainder(_mm512_mul_pd(t, factor), a, inverse);
  }
  // The division into a fraction needs a remainder from 0 up to a, so a is added in the negative
  // lanes only.
  static Real canonical(Real t, Real a) {
    return _mm512_mask_add_pd(t, _mm512_cmp_pd_mask(t, _mm512_setzero_pd(), _CMP_LT_OQ), t, a);
  }
};

}  // namespace
}  // namespace quorvane::run_kernels

#include "pidigits/digit_run_lanes.h"

namespace quorvane::run_kernels {

void stepQuotientsAvx512(const RunTerms& terms, const double* t0, double* u, size_t uStride) {
  stepQuotients<Avx512Lanes>(terms, t0, u, uStride);
}

// Adds the quotients directly into sums, without the intermediate table that stepQuotientsAvx512
// fills.
void stepSumsAvx512(const RunTerms& terms, const double* t0, double* sums) {
  stepSums<Avx512Lanes>(terms, t0, sums);
}

// top0 and top1 are the remainders for the two possible exponent prefixes of each term. The
// caller's scratch must hold 2 * positions * kRunLanes * kTreeGroup doubles, as RunScratch
// allocates.
void treeTermsAvx512(const RunTerms& terms, const double* top0, const double* top1, double* scratch,
                     double* u, size_t uStride) {
  treeTerms<Avx512Lanes>(terms, top0, top1, scratch, u, uStride);
}

// The terms count excludes padding, whereas positions includes it, so sums must have the padded
// length.
void addQuotientsAvx512(const double* u, size_t uStride, size_t terms, int32_t positions,
                        double* sums) {
  addQuotients<Avx512Lanes>(u, uStride, terms, positions, sums);
}

}  // namespace quorvane::run_kernels

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
