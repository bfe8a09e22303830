#pragma once
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "pidigits/digit_run.h"
#include "pidigits/digit_sums.h"
#include "pidigits/fast_series.h"
#include "platform/simd_levels_for_test.h"

namespace quorvane {

// The run of count positions from n, in every instruction set this processor
// has, against each position on its own, sum by sum and bit for bit.
inline void expectRunAsSinglePositions(int32_t n, int32_t count) {
  std::vector<DigitSums> expected;
  for (int32_t j = 0; j < count; ++j) {
    expected.push_back(fastSums(n + kRunStride * j, bestSimdLevel()));
  }
  for (SimdLevel level : supportedSimdLevels()) {
    std::vector<DigitSums> run(static_cast<size_t>(count));
    runSums(n, count, level, run.data());
    for (int32_t j = 0; j < count; ++j) {
      for (int i = 0; i < kSeriesCount; ++i) {
        ASSERT_EQ(std::bit_cast<uint64_t>(run[j].s[i]), std::bit_cast<uint64_t>(expected[j].s[i]))
            << "position n = " << n + kRunStride * j << " (" << j << " of a run of " << count
            << " from " << n << "), m = " << kSeriesOffsets[i] << ", " << simdLevelName(level);
      }
    }
  }
}

}  // namespace quorvane
