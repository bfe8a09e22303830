#include "pidigits/fast_series.h"

#include <algorithm>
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

struct TermBlock {
  int32_t p[kBlockTerms];
  double a[kBlockTerms];
  double t[kBlockTerms];
  double u[kBlockTerms];
};

// The sums for two offsets. The terms of a block are exponentiated for both
// sums while the terms of the block before are added on the side; the last
// block is added at the end.
void sumPair(const int* offsets, int32_t n, SimdLevel level, double* results) {
  // Two blocks per sum: one being exponentiated, one being added.
  std::vector<TermBlock> blocks(4);
  FractionPair pending;
  int buffer = 0;
  for (int32_t first = 0; first < n; first += kBlockTerms, buffer ^= 1) {
    const int32_t count = std::min(kBlockTerms, n - first);
    for (int j = 0; j < 2; ++j) {
      TermBlock& block = blocks[2 * buffer + j];
      for (int32_t i = 0; i < count; ++i) {
        const int32_t k = first + i;
        block.p[i] = n - k;
        block.a[i] = static_cast<double>(8 * k + offsets[j]);
      }
      expmBlock(level, block.p, block.a, block.t, block.u, static_cast<size_t>(count), pending);
    }
    pending.finish();
    pending.first = blocks[2 * buffer].u;
    pending.second = blocks[2 * buffer + 1].u;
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
