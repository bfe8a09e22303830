#include "pidigits/fast_series.h"

#include <algorithm>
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

// s = s + u, then s = s - floor(s). Both s and u lie in [0, 1), so the sum is
// in [0, 2): floor is 0 or 1, and subtracting 1 is exact, which makes this
// compare the same operation without a call to floor.
inline double addFraction(double s, double u) {
  s = s + u;
  return s >= 1.0 ? s - 1.0 : s;
}

// The sums for Count offsets. Each block of terms is exponentiated for every
// sum, then the running values are advanced side by side, strictly in term
// order: the independent chains hide each other's latency.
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
        block.a[i] = static_cast<double>(8 * k + offsets[j]);
      }
      expmBlock(level, block.p, block.a, block.t, block.u, static_cast<size_t>(count));
    }
    for (int32_t i = 0; i < count; ++i) {
      for (int j = 0; j < Count; ++j) {
        s[j] = addFraction(s[j], blocks[j].u[i]);
      }
    }
  }
  for (int j = 0; j < Count; ++j) {
    results[j] = seriesTail(offsets[j], n, s[j]);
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
