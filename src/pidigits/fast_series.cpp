#include "pidigits/fast_series.h"

#include <algorithm>
#include <array>
#include <system_error>
#include <thread>
#include <vector>

#include "pidigits/bbp_reference.h"
#include "pidigits/fast_expm.h"

namespace quorvane {
namespace {

// Terms exponentiated per sum before they are accumulated; a block of every
// sum a thread handles stays in the core's cache.
constexpr int32_t kBlockTerms = 1024;
// Below this many head terms starting a thread costs more than it saves.
constexpr int32_t kThreadedTerms = 16384;
constexpr int kSumsPerThread = kSeriesCount / 2;

struct TermBlock {
  int32_t p[kBlockTerms];
  double a[kBlockTerms];
  double t[kBlockTerms];
  double u[kBlockTerms];
};

// Two running sums side by side in one register.
using SumPair = double __attribute__((vector_size(16)));
using SumPairMask = int64_t __attribute__((vector_size(16)));

// s = s + u, then s = s - floor(s), in each lane. Both s and u lie in [0, 1),
// so the sum is in [0, 2): floor is 0 or 1, subtracting 1 is exact and
// subtracting 0 changes nothing. The 1 is picked by a mask rather than a
// branch, which the processor would guess wrong about half the time.
inline SumPair addFractions(SumPair s, SumPair u) {
  s = s + u;
  const SumPairMask atLeastOne = s >= 1.0;
  const SumPair one = {1.0, 1.0};
  return s - reinterpret_cast<SumPair>(atLeastOne & reinterpret_cast<SumPairMask>(one));
}

// Adds the terms of one block to each pair of running sums, strictly in term
// order. Kept out of line, where the sums stay in registers; inlined beside
// the calls of the block loop they would be read from memory at every term.
template <size_t Pairs>
[[gnu::noinline]] std::array<SumPair, Pairs> advanceSums(std::array<SumPair, Pairs> s,
                                                         const TermBlock* blocks, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    for (size_t pair = 0; pair < Pairs; ++pair) {
      const SumPair u = {blocks[2 * pair].u[i], blocks[2 * pair + 1].u[i]};
      s[pair] = addFractions(s[pair], u);
    }
  }
  return s;
}

// The sums for Count offsets. Each block of terms is exponentiated for every
// sum, then the running values are advanced two by two, strictly in term
// order.
template <int Count>
void sumSeries(const int* offsets, int32_t n, SimdLevel level, double* results) {
  static_assert(Count % 2 == 0);
  constexpr size_t kPairs = Count / 2;
  std::vector<TermBlock> blocks(Count);
  std::array<SumPair, kPairs> s{};
  for (int32_t first = 0; first < n; first += kBlockTerms) {
    const int32_t count = std::min(kBlockTerms, n - first);
    for (int j = 0; j < Count; ++j) {
      TermBlock& block = blocks[j];
      for (int32_t i = 0; i < count; ++i) {
        const int32_t k = first + i;
        block.p[i] = n - k;
        block.a[i] = static_cast<double>(8 * k + offsets[j]);
      }
      expmBlock(level, block.p, block.a, block.t, block.u, static_cast<size_t>(count));
    }
    s = advanceSums(s, blocks.data(), count);
  }
  for (size_t pair = 0; pair < kPairs; ++pair) {
    results[2 * pair] = seriesTail(offsets[2 * pair], n, s[pair][0]);
    results[2 * pair + 1] = seriesTail(offsets[2 * pair + 1], n, s[pair][1]);
  }
}

}  // namespace

DigitSums fastSums(int32_t n, SimdLevel level) {
  DigitSums sums;
  if (n >= kThreadedTerms && std::thread::hardware_concurrency() > 1) {
    try {
      std::thread helper(sumSeries<kSumsPerThread>, kSeriesOffsets + kSumsPerThread, n, level,
                         sums.s + kSumsPerThread);
      sumSeries<kSumsPerThread>(kSeriesOffsets, n, level, sums.s);
      helper.join();
      return sums;
    } catch (const std::system_error&) {
      // No thread to be had: compute everything here instead.
    }
  }
  sumSeries<kSeriesCount>(kSeriesOffsets, n, level, sums.s);
  return sums;
}

}  // namespace quorvane
