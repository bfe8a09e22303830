#include "platform/simd_level.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/simd_levels_for_test.h"

namespace quorvane {
namespace {

// The comparison tests run every level listed; the programs run the best one.
// Both must agree with what this processor can do.
TEST(SimdLevel, BestIsAmongTheSupportedAndPortableAlwaysRuns) {
  const std::vector<SimdLevel> levels = supportedSimdLevels();
  ASSERT_FALSE(levels.empty());
  EXPECT_EQ(levels.front(), SimdLevel::portable);
  EXPECT_EQ(levels.back(), bestSimdLevel());
  EXPECT_TRUE(simdLevelSupported(bestSimdLevel()));
}

}  // namespace
}  // namespace quorvane
