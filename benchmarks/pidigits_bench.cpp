// The digit arithmetic against its reference and against the previous fast
// form, side by side in the same run:
// - the exponentiation kernels of every instruction set this processor has,
//   in squarings per second of one core, before and after;
// - the four sums at the last position (two threads), before and after;
// - the whole position, fast against reference, at positions up to the last.
// The reference takes minutes at the top positions, so those run once.
#include <benchmark/benchmark.h>
#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "pidigits/bbp_reference.h"
#include "pidigits/digit_handoff.h"
#include "pidigits/digit_sums.h"
#include "pidigits/fast_expm.h"
#include "pidigits/fast_expm_kernels.h"
#include "pidigits/fast_series.h"
#include "platform/simd_level.h"

namespace {

using quorvane::DigitHandoff;
using quorvane::SimdLevel;

// The fast arithmetic as it was: eight AVX-512 or four AVX2 vectors kept in
// arrays, the factor 16 multiplied into each square, and the sums advanced
// one by one after each block with a branch. Kept here only to be measured.
namespace previous {

using quorvane::expm_kernels::exponentBits;
using quorvane::expm_kernels::kInverseShrink;
using quorvane::expm_kernels::kLargestExactModulus;

// The largest modulus of the group decides whether the kernels may use their Exact form, so one
// modulus above the limit rules it out for the whole group. The search starts at 0, so an empty
// range counts as exact.
inline bool allSquaresExact(const double* a, size_t count) {
  double largest = 0.0;
  for (size_t i = 0; i < count; ++i) {
    largest = a[i] > largest ? a[i] : largest;
  }
  return largest <= kLargestExactModulus;
}

// Exponentiations advanced side by side, so that their chains overlap.
constexpr size_t kInterleaved = 4;

// Up to kInterleaved exponentiations in scalar code; the remainder is taken in
// 64-bit integers, so no fused multiply-add is needed.
void expmFew(const int32_t* p, const double* a, double* t, double* u, size_t count) {
  // These arrays hold kInterleaved entries, so count must not be larger than that;
  // expmBlockPortable clips it.
  uint64_t modulus[kInterleaved];
  double inverse[kInterleaved];
  double r[kInterleaved];
  // The exponents share one loop over bits, which starts from the OR of them all. A shorter
  // exponent first meets zero bits, where r stays 1 for any modulus above 1, so different
  // exponents can run side by side.
  uint32_t allBits = 0;
  for (size_t i = 0; i < count; ++i) {
    modulus[i] = static_cast<uint64_t>(a[i]);
    // The correction further down can only repair a quotient that is one too small. A quotient
    // that is too large would make the unsigned remainder wrap round, so the inverse must never be
    // overestimated.
    inverse[i] = (1.0 / a[i]) * kInverseShrink;
    r[i] = 1.0;
    allBits |= static_cast<uint32_t>(p[i]);
  }
  // Left-to-right binary exponentiation of 16 modulo a: each step squares r and multiplies by 16
  // where the exponent bit is set. For p = 5 (binary 101) and a = 9, r goes 1, then 16 mod 9 = 7,
  // then 49 mod 9 = 4, then 256 mod 9 = 4, which is 16^5 mod 9.
  for (int bit = exponentBits(allBits) - 1; bit >= 0; --bit) {
    for (size_t i = 0; i < count; ++i) {
      // For large moduli the square can pass 2^53 and is then rounded to a double. Multiplying by
      // 16 adds no further rounding, and the integer remainder below is taken from x as rounded.
      const double x = r[i] * r[i] * (((p[i] >> bit) & 1) ? 16.0 : 1.0);
      // The quotient is non-negative and below 2^32: truncation is its floor.
      const uint64_t q = static_cast<uint64_t>(x * inverse[i]);
      uint64_t remainder = static_cast<uint64_t>(x) - q * modulus[i];
      // If x is 16 and a is 4, a quotient estimate just below 4 truncates to 3 and leaves 16 - 12
      // = 4. One subtraction brings that to 0.
      if (remainder >= modulus[i]) {
        remainder -= modulus[i];
      }
      r[i] = static_cast<double>(remainder);
    }
  }
  for (size_t i = 0; i < count; ++i) {
    t[i] = r[i];
    u[i] = t[i] / a[i];
  }
}

// Cuts the range into groups of kInterleaved, the last one possibly shorter, and does nothing for
// a count of 0. The vector versions also hand it the terms that do not fill a vector.
void expmBlockPortable(const int32_t* p, const double* a, double* t, double* u, size_t count) {
  for (size_t i = 0; i < count; i += kInterleaved) {
    const size_t few = std::min(kInterleaved, count - i);
    expmFew(p + i, a + i, t + i, u + i, few);
  }
}

namespace avx512 {

constexpr size_t kLanes = 8;
constexpr size_t kGroup = 8;
// With all eight lanes enabled, the zero-masking intrinsics below clear nothing and act on the
// full vector.
constexpr __mmask8 kAllLanes = 0xFF;

// Exponentiates V * 8 terms, keeping V vectors in flight so that the long dependency chain of one
// overlaps with the others. The arrays must hold that many entries but need no alignment. The
// target attribute only lets the function compile; the caller must know that the processor has
// AVX-512F.
template <size_t V, bool Exact>
[[gnu::target("avx512f")]] void expmVectorsAvx512(const int32_t* p, const double* a, double* t,
                                                  double* u) {
  const __m512d one = _mm512_set1_pd(1.0);
  const __m512d sixteen = _mm512_set1_pd(16.0);
  const __m512d shrink = _mm512_set1_pd(kInverseShrink);
  // Rounding to nearest leaves a signed remainder of about half the modulus at most, which keeps
  // the next square small and needs no correction inside the loop. For a = 9, the value 16 gives q
  // = 2 and remainder -2, whose square 4 equals 49 mod 9. Rounding down instead gives a
  // non-negative remainder that has to be reduced in each step.
  constexpr int kRounding =
      (Exact ? _MM_FROUND_TO_NEAREST_INT : _MM_FROUND_TO_NEG_INF) | _MM_FROUND_NO_EXC;
  __m512d modulus[V];
  __m512d inverse[V];
  __m512i exponent[V];
  __m512d r[V];
  uint32_t allBits = 0;
  for (size_t v = 0; v < V; ++v) {
    modulus[v] = _mm512_loadu_pd(a + v * kLanes);
    inverse[v] = _mm512_mul_pd(_mm512_div_pd(one, modulus[v]), shrink);
    // The 32-bit exponents are widened to 64 bits so that each one sits in the same lane as its
    // double and the bit test yields one mask bit per term.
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
      // Lanes whose exponent bit is clear keep the plain square; the others are multiplied by 16.
      x = _mm512_mask_mul_pd(x, _mm512_test_epi64_mask(exponent[v], bitMask), x, sixteen);
      const __m512d q =
          _mm512_maskz_roundscale_pd(kAllLanes, _mm512_mul_pd(x, inverse[v]), kRounding);
      // The fused operation rounds once, after the subtraction. A separate product q * a could
      // need more than 53 bits, and its rounding error would spoil the small difference.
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
    // Negative remainders can wait until here because squaring drops the sign. Only the final
    // value has to be lifted into [0, a), so -2 with a = 9 becomes 7.
    if constexpr (Exact) {
      const __mmask8 negative = _mm512_cmp_pd_mask(r[v], _mm512_setzero_pd(), _CMP_LT_OQ);
      r[v] = _mm512_mask_add_pd(r[v], negative, r[v], modulus[v]);
    }
    _mm512_storeu_pd(t + v * kLanes, r[v]);
    _mm512_storeu_pd(u + v * kLanes, _mm512_div_pd(r[v], modulus[v]));
  }
}

// Picks the form once for all V * 8 terms, before the loop over bits, so that loop carries no
// branch on the size of the moduli.
template <size_t V>
void expmVectorsAvx512(const int32_t* p, const double* a, double* t, double* u) {
  if (allSquaresExact(a, V * kLanes)) {
    expmVectorsAvx512<V, true>(p, a, t, u);
  } else {
    expmVectorsAvx512<V, false>(p, a, t, u);
  }
}

// Takes 64 terms at a time, then 8, then the scalar rest. A count of 1003 gives 15 groups (960
// terms), 5 single vectors (40) and 3 scalar terms.
void expmBlock(const int32_t* p, const double* a, double* t, double* u, size_t count) {
  size_t i = 0;
  for (; i + kGroup * kLanes <= count; i += kGroup * kLanes) {
    expmVectorsAvx512<kGroup>(p + i, a + i, t + i, u + i);
  }
  for (; i + kLanes <= count; i += kLanes) {
    expmVectorsAvx512<1>(p + i, a + i, t + i, u + i);
  }
  expmBlockPortable(p + i, a + i, t + i, u + i, count - i);
}

}  // namespace avx512

namespace avx2 {

constexpr size_t kLanes = 4;
constexpr size_t kGroup = 4;

// The same method as the AVX-512 kernel on V * 4 terms, with compares and blends in place of mask
// registers. It needs a processor with both AVX2 and FMA, which the caller must have made sure of.
template <size_t V, bool Exact>
[[gnu::target("avx2,fma")]] void expmVectorsAvx2(const int32_t* p, const double* a, double* t,
                                                 double* u) {
  const __m256d one = _mm256_set1_pd(1.0);
  const __m256d sixteen = _mm256_set1_pd(16.0);
  const __m256d shrink = _mm256_set1_pd(kInverseShrink);
  constexpr int kRounding =
      (Exact ? _MM_FROUND_TO_NEAREST_INT : _MM_FROUND_TO_NEG_INF) | _MM_FROUND_NO_EXC;
  __m256d modulus[V];
  __m256d inverse[V];
  __m256i exponent[V];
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
    const __m256i bitMask = _mm256_set1_epi64x(int64_t{1} << bit);
    for (size_t v = 0; v < V; ++v) {
      // The comparison turns a set exponent bit into a lane of all ones. The blend then reads that
      // lane's top bit and picks 16 over 1 as the factor.
      const __m256i bitSet = _mm256_cmpeq_epi64(_mm256_and_si256(exponent[v], bitMask), bitMask);
      const __m256d scale = _mm256_blendv_pd(one, sixteen, _mm256_castsi256_pd(bitSet));
      // The square is formed before the factor is applied, as in the other kernels. Another
      // grouping would still have to round in the same places to give the same sums.
      const __m256d x = _mm256_mul_pd(_mm256_mul_pd(r[v], r[v]), scale);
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
      // ANDing the comparison mask with the modulus leaves either a or 0.0, so the addition
      // changes negative lanes only.
      r[v] = _mm256_add_pd(r[v], _mm256_and_pd(negative, modulus[v]));
    }
    _mm256_storeu_pd(t + v * kLanes, r[v]);
    _mm256_storeu_pd(u + v * kLanes, _mm256_div_pd(r[v], modulus[v]));
  }
}

template <size_t V>
void expmVectorsAvx2(const int32_t* p, const double* a, double* t, double* u) {
  if (allSquaresExact(a, V * kLanes)) {
    expmVectorsAvx2<V, true>(p, a, t, u);
  } else {
    expmVectorsAvx2<V, false>(p, a, t, u);
  }
}

// Groups of 16 terms, then single vectors of 4, then scalar code: 1003 terms make 62 groups (992),
// 2 vectors (8) and 3 scalar terms.
void expmBlock(const int32_t* p, const double* a, double* t, double* u, size_t count) {
  size_t i = 0;
  for (; i + kGroup * kLanes <= count; i += kGroup * kLanes) {
    expmVectorsAvx2<kGroup>(p + i, a + i, t + i, u + i);
  }
  for (; i + kLanes <= count; i += kLanes) {
    expmVectorsAvx2<1>(p + i, a + i, t + i, u + i);
  }
  expmBlockPortable(p + i, a + i, t + i, u + i, count - i);
}

}  // namespace avx2

// Runs the requested level without asking whether the processor has it, so callers must pass a
// supported one. The portable case leaves the switch and reaches the call at the end.
void expmBlock(SimdLevel level, const int32_t* p, const double* a, double* t, double* u,
               size_t count) {
  switch (level) {
    case SimdLevel::avx512:
      avx512::expmBlock(p, a, t, u, count);
      return;
    case SimdLevel::avx2:
      avx2::expmBlock(p, a, t, u, count);
      return;
    case SimdLevel::portable:
      break;
  }
  expmBlockPortable(p, a, t, u, count);
}

// A multiple of both vector group sizes, 64 and 16, so full blocks never fall through to the
// scalar tail; only the last block of a sum can.
constexpr int32_t kBlockTerms = 1024;
// Below this many terms the sums stay on the calling thread.
constexpr int32_t kThreadedTerms = 16384;
// The two threads take one half each, so together they cover all the sums only while kSeriesCount
// is even.
constexpr int kSumsPerThread = quorvane::kSeriesCount / 2;

// The working arrays of one block of one sum, index i being the same term in all four. They take
// 28 KiB, and sumSeries keeps one for each of its sums.
struct TermBlock {
  int32_t p[kBlockTerms];
  double a[kBlockTerms];
  double t[kBlockTerms];
  double u[kBlockTerms];
};

// Keeps a running sum modulo 1. Both inputs must lie in [0, 1), so the total stays below 2 and one
// subtraction is enough: 0.75 + 0.5 becomes 0.25.
inline double addFraction(double s, double u) {
  s = s + u;
  return s >= 1.0 ? s - 1.0 : s;
}

// Adds the fractions (16^(n-k) mod (8k + offset)) / (8k + offset) for k from 0 to n - 1, then lets
// seriesTail finish each sum. With n = 3 and offset 1 the terms are 0, 4/9 and 16/17, and their
// sum 1.3856 is kept as 0.3856.
template <int Count>
void sumSeries(const int* offsets, int32_t n, SimdLevel level, double* results) {
  std::vector<TermBlock> blocks(Count);
  double s[Count] = {};
  for (int32_t first = 0; first < n; first += kBlockTerms) {
    const int32_t count = std::min(kBlockTerms, n - first);
    for (int j = 0; j < Count; ++j) {
      TermBlock& block = blocks[j];
      for (int32_t i = 0; i < count; ++i) {
        const int32_t k = first + i;
        block.p[i] = n - k;
        // The denominator is computed in int32_t before the conversion, so 8 * k plus the offset
        // must fit in 31 bits.
        block.a[i] = static_cast<double>(8 * k + offsets[j]);
      }
      expmBlock(level, block.p, block.a, block.t, block.u, static_cast<size_t>(count));
    }
    // The sums advance together, but each still receives its terms in rising k. Floating-point
    // addition depends on that order, and sameSumsBothWays compares the results bit for bit.
    for (int32_t i = 0; i < count; ++i) {
      for (int j = 0; j < Count; ++j) {
        s[j] = addFraction(s[j], blocks[j].u[i]);
      }
    }
  }
  for (int j = 0; j < Count; ++j) {
    results[j] = quorvane::seriesTail(offsets[j], n, s[j]);
  }
}

quorvane::DigitSums fastSums(int32_t n, SimdLevel level) {
  quorvane::DigitSums sums;
  // hardware_concurrency may return 0 when the number is unknown; that case also takes the
  // single-threaded path.
  if (n >= kThreadedTerms && std::thread::hardware_concurrency() > 1) {
    try {
      std::thread helper(sumSeries<kSumsPerThread>, quorvane::kSeriesOffsets + kSumsPerThread, n,
                         level, sums.s + kSumsPerThread);
      // The helper writes the upper half of sums.s and this thread the lower half, so they share
      // no element and need no lock. The join must come before the return, because the helper
      // writes into this local object.
      sumSeries<kSumsPerThread>(quorvane::kSeriesOffsets, n, level, sums.s);
      helper.join();
      return sums;
    } catch (const std::system_error&) {
    }
  }
  // Also reached when the helper thread could not be started: the exception is swallowed and this
  // thread computes all the sums itself.
  sumSeries<quorvane::kSeriesCount>(quorvane::kSeriesOffsets, n, level, sums.s);
  return sums;
}

}  // namespace previous

constexpr int32_t kPositions[] = {100001, 1000001, 4000001, quorvane::kHighestPiPosition};
// Reference runs at or above this position are measured once.
constexpr int32_t kSingleRunFrom = 1000001;
// Targets: the fast form within kMaxFastSeconds at the last position, and at least
// this many times faster than the reference everywhere.
constexpr double kMaxFastSeconds = 0.15;
constexpr double kMinSpeedUp = 50.0;
// These two values travel as the second benchmark argument and are read back from the run's
// argument text in ReportRuns.
constexpr int kPrevious = 0;
constexpr int kNow = 1;
constexpr SimdLevel kLevels[] = {SimdLevel::portable, SimdLevel::avx2, SimdLevel::avx512};

// One handoff serves all iterations, with the position written again before each call. The label
// shows the digits left by the last one, so fast and reference results can be compared by eye.
void computeDigits(benchmark::State& state, bool reference) {
  DigitHandoff handoff;
  handoff.useReferenceArithmetic = reference;
  for (auto _ : state) {
    handoff.newDigit = static_cast<int32_t>(state.range(0));
    quorvane::pi(&handoff);
    benchmark::DoNotOptimize(handoff.piValue);
  }
  state.SetLabel(handoff.newpiDigits);
}

void BM_Fast(benchmark::State& state) {
  computeDigits(state, false);
}
void BM_Reference(benchmark::State& state) {
  computeDigits(state, true);
}

// Blocks of terms of the first sum at the last position, spread from the
// longest exponents with exact squares to the short ones with rounded squares.
struct KernelLoad {
  // p and a run in parallel: entry i of both describes the same term.
  std::vector<int32_t> p;
  std::vector<double> a;
  double squarings = 0;  // one per exponent bit of every term
};

// Built on the first call and shared afterwards, so the kernels of all levels and both ways work
// on identical input.
const KernelLoad& kernelLoad() {
  static const KernelLoad load = [] {
    constexpr int32_t n = quorvane::kHighestPiPosition - 1;
    constexpr int kBlocks = 8;
    KernelLoad made;
    for (int b = 0; b < kBlocks; ++b) {
      // b = 0 starts at term 0 and b = 7 at n - 1024, so the last block ends at k = n - 1 with
      // exponent 1. The product is formed in 64 bits so that multiplying by b cannot overflow.
      const int32_t first = static_cast<int32_t>(int64_t{n - 1024} * b / (kBlocks - 1));
      for (int32_t k = first; k < first + 1024; ++k) {
        made.p.push_back(n - k);
        made.a.push_back(8.0 * k + 1);
        // Counts each term by its own exponent length. The previous kernels run a whole group for
        // its longest exponent, so the squarings they carry out can exceed this figure.
        made.squarings += std::bit_width(static_cast<uint32_t>(n - k));
      }
    }
    return made;
  }();
  return load;
}

// One core exponentiating the load in blocks of 1024 terms, the previous way
// or the present one.
void BM_Kernel(benchmark::State& state) {
  const auto level = static_cast<SimdLevel>(state.range(0));
  const bool now = state.range(1) == kNow;
  const KernelLoad& load = kernelLoad();
  std::vector<double> t(load.p.size());
  std::vector<double> u(load.p.size());
  for (auto _ : state) {
    for (size_t first = 0; first < load.p.size(); first += 1024) {
      if (now) {
        // A new object for each block, so nothing is carried from one block to the next through
        // it.
        quorvane::FractionPair nothingPending;
        quorvane::expmBlock(level, &load.p[first], &load.a[first], &t[first], &u[first], 1024,
                            nothingPending);
      } else {
        previous::expmBlock(level, &load.p[first], &load.a[first], &t[first], &u[first], 1024);
      }
    }
    benchmark::DoNotOptimize(u.data());
  }
  // The value is the work of one iteration; the library scales it by the iteration count and
  // divides by the time. ReportRuns looks the counter up by this exact name.
  state.counters["squarings/s"] =
      benchmark::Counter(load.squarings, benchmark::Counter::kIsIterationInvariantRate);
  state.SetLabel(quorvane::simdLevelName(level));
}

// The four sums at the last position, the previous way or the present one.
void BM_Sums(benchmark::State& state) {
  const auto level = static_cast<SimdLevel>(state.range(0));
  const bool now = state.range(1) == kNow;
  constexpr int32_t n = quorvane::kHighestPiPosition - 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(now ? quorvane::fastSums(n, level) : previous::fastSums(n, level));
  }
  state.SetLabel(quorvane::simdLevelName(level));
}

void registerBenchmarks() {
  for (SimdLevel level : kLevels) {
    // Running a level the processor lacks would stop the program with an illegal instruction, so
    // such levels get no benchmark and no table row.
    if (!quorvane::simdLevelSupported(level)) continue;
    for (int way : {kPrevious, kNow}) {
      benchmark::RegisterBenchmark("kernel", BM_Kernel)->Args({static_cast<int64_t>(level), way});
    }
  }
  for (SimdLevel level : kLevels) {
    if (!quorvane::simdLevelSupported(level)) continue;
    for (int way : {kPrevious, kNow}) {
      // Part of the work runs on a helper thread, so wall time is the measure of speed, and the
      // processor time is taken for the whole process instead of the main thread alone. The
      // argument order, level then way, is what ReportRuns expects.
      auto* run = benchmark::RegisterBenchmark("sums", BM_Sums)
                      ->Args({static_cast<int64_t>(level), way})
                      ->UseRealTime()
                      ->MeasureProcessCPUTime()
                      ->Unit(benchmark::kMillisecond);
      // A fixed single iteration keeps the library from repeating the slow portable sums to fill
      // its minimum time.
      if (level == SimdLevel::portable) run->Iterations(1);
    }
  }
  for (int32_t position : kPositions) {
    benchmark::RegisterBenchmark("fast", BM_Fast)
        ->Arg(position)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
  }
  for (int32_t position : kPositions) {
    auto* run = benchmark::RegisterBenchmark("reference", BM_Reference)
                    ->Arg(position)
                    ->UseRealTime()
                    ->Unit(benchmark::kMillisecond);
    if (position >= kSingleRunFrom) {
      run->Iterations(1);
    }
  }
}

// Prints as usual and keeps the figures of every run, for the tables at the
// end. With --benchmark_repetitions the tables give the medians.
class TableReporter : public benchmark::ConsoleReporter {
 public:
  // One table row's pair of values: squarings per second in kernelRates, seconds in the other two
  // maps. A way that did not run keeps 0.
  struct Figures {
    double previous = 0;
    double now = 0;
  };

  // Sorts each run into the maps by benchmark name. With repetitions the single runs are stored
  // first and then overwritten by the median, which is reported after them.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // Single runs, or the medians when runs are repeated.
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      // Besides other aggregates this drops runs without iterations, such as skipped ones, which
      // would otherwise divide by zero below.
      if ((run.run_type != Run::RT_Iteration && !median) || run.iterations == 0) continue;
      const std::string& name = run.run_name.function_name;
      const double iterations = static_cast<double>(run.iterations);
      // The accumulated time is in seconds whatever display unit the benchmark chose, so the
      // tables need no conversion.
      const double seconds = run.real_accumulated_time / iterations;
      const std::string& args = run.run_name.args;
      if (name == "fast" || name == "reference") {
        const int32_t position = static_cast<int32_t>(std::stol(args));
        (name == "fast" ? fastSeconds : referenceSeconds)[position] = seconds;
        continue;
      }
      // The argument text has the form level/way: "2/1" is level 2 measured the present way.
      const int level = std::stoi(args.substr(0, args.find('/')));
      const bool now = std::stoi(args.substr(args.find('/') + 1)) == kNow;
      if (name == "kernel") {
        const double rate = run.counters.at("squarings/s").value;
        (now ? kernelRates[level].now : kernelRates[level].previous) = rate;
      }
      if (name == "sums") {
        (now ? sumSeconds[level].now : sumSeconds[level].previous) = seconds;
        (now ? sumCpuSeconds[level].now : sumCpuSeconds[level].previous) =
            run.cpu_accumulated_time / iterations;
      }
    }
  }

  // The maps are ordered, so the tables come out by rising level or position. A benchmark left out
  // by a filter leaves its map empty, and main then skips that table.
  std::map<int, Figures> kernelRates;
  std::map<int, Figures> sumSeconds;
  std::map<int, Figures> sumCpuSeconds;
  std::map<int32_t, double> fastSeconds;
  std::map<int32_t, double> referenceSeconds;
};

// The four sums of the previous and the present way, bit for bit.
bool sameSumsBothWays(SimdLevel level) {
  constexpr int32_t n = quorvane::kHighestPiPosition - 1;
  const quorvane::DigitSums previousSums = previous::fastSums(n, level);
  const quorvane::DigitSums nowSums = quorvane::fastSums(n, level);
  for (int i = 0; i < quorvane::kSeriesCount; ++i) {
    // Comparing the bit patterns is stricter than ==: it tells 0.0 from -0.0 and accepts two NaNs
    // only if their bits agree.
    if (std::bit_cast<uint64_t>(previousSums.s[i]) != std::bit_cast<uint64_t>(nowSums.s[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Registration has to come before RunSpecifiedBenchmarks, which applies the command-line filter
  // to what is registered by then.
  registerBenchmarks();
  TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  if (!reporter.kernelRates.empty()) {
    std::printf("\nkernels, one core, %.0f squarings per run\n", kernelLoad().squarings);
    std::printf("%10s %16s %16s %9s\n", "level", "previous (G/s)", "now (G/s)", "speed-up");
    for (const auto& [level, rate] : reporter.kernelRates) {
      std::printf("%10s %16.2f %16.2f %8.2fx\n", quorvane::simdLevelName(SimdLevel(level)),
                  rate.previous / 1e9, rate.now / 1e9, rate.now / rate.previous);
    }
  }
  if (!reporter.sumSeconds.empty()) {
    std::printf("\nthe four sums at %d, two threads\n", quorvane::kHighestPiPosition);
    std::printf("%10s %14s %10s %14s %10s %9s %10s\n", "level", "previous (s)", "cpu (s)",
                "now (s)", "cpu (s)", "speed-up", "same sums");
    for (const auto& [level, seconds] : reporter.sumSeconds) {
      const auto& cpu = reporter.sumCpuSeconds[level];
      // The last column computes the sums both ways once more. This happens after all measuring,
      // so it lengthens the program's run but not the times shown.
      std::printf("%10s %14.4f %10.4f %14.4f %10.4f %8.2fx %10s\n",
                  quorvane::simdLevelName(SimdLevel(level)), seconds.previous, cpu.previous,
                  seconds.now, cpu.now, seconds.previous / seconds.now,
                  sameSumsBothWays(SimdLevel(level)) ? "yes" : "NO");
    }
  }

  // Stays true unless a measured target fails; one that a filter left out does not count against
  // the result.
  bool met = true;
  if (!reporter.fastSeconds.empty()) {
    std::printf("\n%10s %12s %14s %10s\n", "position", "fast (s)", "reference (s)", "speed-up");
  }
  for (const auto& [position, fast] : reporter.fastSeconds) {
    const auto reference = reporter.referenceSeconds.find(position);
    // Without a reference time for the same position there is no ratio, so the row is left out and
    // the speed-up target is not checked there.
    if (reference == reporter.referenceSeconds.end()) continue;
    // 0.1 s against 6 s gives a ratio of 60, which passes the minimum of 50. One position below
    // the minimum is enough to miss the targets.
    const double ratio = reference->second / fast;
    std::printf("%10d %12.4f %14.3f %9.0fx\n", position, fast, reference->second, ratio);
    met = met && ratio >= kMinSpeedUp;
  }
  const auto last = reporter.fastSeconds.find(quorvane::kHighestPiPosition);
  if (last != reporter.fastSeconds.end()) {
    std::printf("fast at %d: %.3f s (target %.2f s)\n", last->first, last->second, kMaxFastSeconds);
    met = met && last->second <= kMaxFastSeconds;
  }
  // The outcome is only printed; the exit status is 0 either way, so a script has to read this
  // line.
  std::printf("targets %s\n", met ? "met" : "missed");
  return 0;
}
