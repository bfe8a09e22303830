#include "pidigits/fast_series.h"

#include <algorithm>
#include <array>
#include <system_error>
#include <thread>
#include <vector>

#include "pidigits/bbp_reference.h"
#include "pidigits/fast_expm.h"
#include "pidigits/fraction_pair.h"

namespace quorvane {
namespace {

// Terms exponentiated per sum before they are accumulated; the blocks a
// thread handles stay in the core's cache.
constexpr int32_t kBlockTerms = 1024;
// Below this many head terms starting a thread costs more than it saves.
constexpr int32_t kThreadedTerms = 16384;
constexpr int kSumsPerThread = 2;
static_assert(kSeriesCount == 2 * kSumsPerThread);

// The terms of one block for both sums of a pair, which share the exponents.
struct PairBlock {
  int32_t p[kBlockTerms];
  double a[2][kBlockTerms];
  double t[2][kBlockTerms];
  double u[2][kBlockTerms];
};

// 8 i for every term i of a block: a block's moduli are its first one plus
// these, exactly, as every value stays far below 2^53.
constexpr std::array<double, kBlockTerms> kModulusSteps = [] {
  std::array<double, kBlockTerms> steps{};
  for (int32_t i = 0; i < kBlockTerms; ++i) {
    steps[i] = 8.0 * i;
  }
  return steps;
}();

// The sums for two offsets. The terms of a block are exponentiated for both
// sums while the terms of the block before are added on the side; the last
// block is added at the end.
void sumPair(const int* offsets, int32_t n, SimdLevel level, double* results) {
  // One block being exponentiated, one being added.
  std::vector<PairBlock> blocks(2);
  FractionPair pending;
  int buffer = 0;
  for (int32_t first = 0; first < n; first += kBlockTerms, buffer ^= 1) {
    const int32_t count = std::min(kBlockTerms, n - first);
    PairBlock& block = blocks[buffer];
    for (int32_t i = 0; i < count; ++i) {
      block.p[i] = n - first - i;
    }
    for (int j = 0; j < 2; ++j) {
      const double firstModulus = static_cast<double>(8 * first + offsets[j]);
      for (int32_t i = 0; i < count; ++i) {
        block.a[j][i] = firstModulus + kModulusSteps[i];
      }
      expmBlock(level, block.p, block.a[j], block.t[j], block.u[j], static_cast<size_t>(count),
                pending);
    }
    pending.finish();
    pending.first = block.u[0];
    pending.second = block.u[1];
    pending.next = 0;
    pending.end = static_cast<size_t>(count);
  }
  pending.finish();
  results[0] = seriesTail(offsets[0], n, pending.sums[0]);
  results[1] = seriesTail(offsets[1], n, pending.sums[1]);
}

}  // namespace

DigitSums fastSums(int32_t n, SimdLevel level) {
  DigitSums sums;
  if (n >= kThreadedTerms && std::thread::hardware_concurrency() > 1) {
    try {
      std::thread helper(sumPair, kSeriesOffsets + kSumsPerThread, n, level,
                         sums.s + kSumsPerThread);
      sumPair(kSeriesOffsets, n, level, sums.s);
      helper.join();
      return sums;
    } catch (const std::system_error&) {
      // No thread to be had: compute everything here instead.
    }
  }
  sumPair(kSeriesOffsets, n, level, sums.s);
  sumPair(kSeriesOffsets + kSumsPerThread, n, level, sums.s + kSumsPerThread);
  return sums;
}

}  // namespace quorvane
