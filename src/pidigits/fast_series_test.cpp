#include "pidigits/fast_series.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "pidigits/digit_sums.h"
#include "platform/simd_levels_for_test.h"

namespace quorvane {
namespace {

TEST(FastSeries, SameSumsAsTheReference) {
  // Block edges (1024 terms), the start of threading (16384) and positions
  // up to a few hundred thousand; the high range is in the long tests.
  const int32_t positions[] = {0,    1,    2,     7,     8,     33,     1023,
                               1024, 1025, 16383, 16384, 65537, 100000, 250007};
  for (int32_t n : positions) {
    const DigitSums expected = referenceSums(n);
    for (SimdLevel level : supportedSimdLevels()) {
      const DigitSums actual = fastSums(n, level);
      for (int i = 0; i < kSeriesCount; ++i) {
        EXPECT_EQ(std::bit_cast<uint64_t>(actual.s[i]), std::bit_cast<uint64_t>(expected.s[i]))
            << "n = " << n << ", m = " << kSeriesOffsets[i] << ", " << simdLevelName(level);
      }
    }
  }
}

}  // namespace
}  // namespace quorvane
