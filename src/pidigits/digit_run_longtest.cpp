// Whole runs against the single positions where the squares turn rounded
// (moduli above 94906266 from k = 11863283 on) and up to the last position.
// The single positions take minutes in all.
#include <gtest/gtest.h>

#include <cstdint>

#include "pidigits/digit_handoff.h"
#include "pidigits/digit_run.h"
#include "pidigits/digit_run_for_test.h"

namespace quorvane {
namespace {

struct Run {
  int32_t n;
  int32_t count;
};

class LongRuns : public testing::TestWithParam<Run> {};

TEST_P(LongRuns, SameSumsAsSinglePositions) {
  expectRunAsSinglePositions(GetParam().n, GetParam().count);
}

constexpr int32_t kLastN = kHighestPiPosition - 1;  // 2^24

// Runs across the first rounded modulus (k = 11863283), one well above it,
// and runs that end at the last position.
INSTANTIATE_TEST_SUITE_P(RoundedSquares, LongRuns,
                         testing::Values(Run{11863250, 9}, Run{11862834, 113}, Run{14000001, 9},
                                         Run{kLastN - kRunStride * 8, 9},
                                         Run{kLastN - kRunStride * 112, 113}));

}  // namespace
}  // namespace quorvane
