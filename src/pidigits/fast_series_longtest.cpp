// The fast arithmetic against the reference where the squares are rounded
// (positions above about 11.86 million). Each reference run takes minutes.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <future>
#include <string>
#include <tuple>
#include <utility>

#include "pidigits/bbp_reference.h"
#include "pidigits/digit_handoff.h"
#include "pidigits/digit_sums.h"
#include "pidigits/fast_series.h"
#include "pidigits/hex_digits.h"
#include "pidigits/pi_hex_digits.h"
#include "platform/simd_levels_for_test.h"

namespace quorvane {
namespace {

// The reference sums, two at a time on two threads: each is a pure function
// of (m, n), so this only shortens the wait.
DigitSums referenceSumsInParallel(int32_t n) {
  auto secondHalf = std::async(std::launch::async, [n] {
    return std::pair(series(kSeriesOffsets[2], n), series(kSeriesOffsets[3], n));
  });
  DigitSums sums;
  sums.s[0] = series(kSeriesOffsets[0], n);
  sums.s[1] = series(kSeriesOffsets[1], n);
  std::tie(sums.s[2], sums.s[3]) = secondHalf.get();
  return sums;
}

class HighPositions : public testing::TestWithParam<int32_t> {};

TEST_P(HighPositions, FastEqualsReference) {
  const int32_t position = GetParam();
  const int32_t n = position - 1;
  const DigitSums expected = referenceSumsInParallel(n);
  for (SimdLevel level : supportedSimdLevels()) {
    const DigitSums actual = fastSums(n, level);
    for (int i = 0; i < kSeriesCount; ++i) {
      EXPECT_EQ(std::bit_cast<uint64_t>(actual.s[i]), std::bit_cast<uint64_t>(expected.s[i]))
          << "m = " << kSeriesOffsets[i] << ", " << simdLevelName(level);
    }
  }
  char expectedDigits[kComputedDigits];
  ihex(piFraction(expected), kComputedDigits, expectedDigits);
  DigitHandoff handoff;
  handoff.newDigit = position;
  pi(&handoff);
  EXPECT_EQ(std::string(handoff.newpiDigits), std::string(expectedDigits, 8));

  if (position == kHighestPiPosition) {
    // The next position is past the end: the text and the seed stay.
    const uint32_t seed = handoff.piValue;
    handoff.newDigit = position + 1;
    pi(&handoff);
    EXPECT_EQ(std::string(handoff.newpiDigits), std::string(expectedDigits, 8));
    EXPECT_EQ(handoff.piValue, seed);
  }
}

// Just past the first position with moduli beyond the exact-square limit, a
// spread above it, and the last two positions (n = 2^24 - 1 and 2^24).
INSTANTIATE_TEST_SUITE_P(RoundedSquares, HighPositions,
                         testing::Values(11863301, 13631489, 15500003, 16777216,
                                         kHighestPiPosition));

}  // namespace
}  // namespace quorvane
