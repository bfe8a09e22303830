/*
 * Pins the digit arithmetic to fixed results, from single remainders through the four sums to
 * whole hex digits. Doubles are compared for exact equality, with no tolerance, because the seeds
 * depend on the rounding of the operations. Remainders and final digits are checked in both the
 * reference and the fast form against one table of expected values.
 */
#include "pidigits/bbp_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "pidigits/digit_sums.h"
#include "pidigits/fast_expm.h"
#include "pidigits/hex_digits.h"
#include "pidigits/pi_hex_digits.h"
#include "platform/simd_levels_for_test.h"

namespace quorvane {
namespace {

// Exits 0 only if the table is empty before the first expm call, holds the
// powers of two after it, and is not filled again by later calls.
[[noreturn]] void checkPowerTableLifecycle() {
  // The span views the live array, so the fill done by the later expm call shows through it.
  const auto table = expmPowerTable();
  for (double entry : table) {
    if (entry != 0.0) std::exit(1);
  }
  expm(1.0, 9.0);
  for (int i = 0; i < kPowerTableSize; ++i) {
    if (table[i] != static_cast<double>(int64_t{1} << i)) std::exit(2);
  }
  // A marker left in the table survives further calls: nothing refills it.
  auto& writable = const_cast<double&>(table[3]);
  writable = -1.0;
  // Results are dropped because the marker spoils them: for p = 5 the scan ends with pt = -1, the
  // loop is skipped, and expm gives 1 instead of 4.
  expm(5.0, 7.0);
  expm(16777216.0, 12345.0);
  if (table[3] != -1.0) std::exit(3);
  std::exit(0);
}

TEST(ExpmPowerTable, FilledOnFirstCallOnly) {
  // A fresh process, so that no earlier test has called expm yet.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(checkPowerTableLifecycle(), testing::ExitedWithCode(0), "");
}

struct ExpmCase {
  double p;
  double a;
  double expected;
};

TEST(Expm, KnownValuesInBothForms) {
  const ExpmCase cases[] = {
      {1, 1, 0},  {7, 1, 0},   {16777216, 1, 0}, {1, 9, 7}, {5, 7, 4}, {16777216, 12345, 7921},
      {2, 17, 1},  // 256 = 15 * 17 + 1
      {1, 16, 0}, {1, 17, 16},
  };
  for (const ExpmCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "expm(" << c.p << ", " << c.a << ")");
    EXPECT_EQ(expm(c.p, c.a), c.expected);
    for (SimdLevel level : supportedSimdLevels()) {
      SCOPED_TRACE(simdLevelName(level));
      const int32_t p = static_cast<int32_t>(c.p);
      // No remainder or quotient here is negative, so an output left unwritten fails the
      // comparison.
      double t = -1;
      double u = -1;
      FractionPair nothingPending;
      expmBlock(level, &p, &c.a, &t, &u, 1, nothingPending);
      EXPECT_EQ(t, c.expected);
      EXPECT_EQ(u, c.expected / c.a);
    }
  }
}

TEST(Expm, ExponentBelowOneReadsNothingOutsideTheTable) {
  // Entry 0 is 1, above p = 0, so the scan stops at i = 0 and the early return must come before
  // tp[i - 1] is read.
  EXPECT_EQ(expm(0.0, 7.0), 1.0);
  EXPECT_EQ(expm(0.0, 1.0), 0.0);
}

TEST(Series, SumsAtPositionZero) {
  // With n = 0 the head loop never runs; the tail adds 1/1, which floor removes, then 1/144 and
  // smaller terms.
  EXPECT_EQ(std::bit_cast<uint64_t>(series(1, 0)), std::bit_cast<uint64_t>(0x1.d6d7833d6b3f8p-8));
  const DigitSums sums = referenceSums(0);
  EXPECT_EQ(sums.s[0], 0.007184476414676226);
  EXPECT_EQ(sums.s[1], 0.25541281188299525);
  EXPECT_EQ(sums.s[2], 0.20500255763642358);
  EXPECT_EQ(sums.s[3], 0.17131707066649746);
  EXPECT_EQ(((4.0 * sums.s[0] - 2.0 * sums.s[1]) - sums.s[2]) - sums.s[3], -0.8584073464102067);
  EXPECT_EQ(piFraction(sums), 0.14159265358979334);
}

TEST(Series, TailThresholdIsTheNearestDouble) {
  EXPECT_EQ(std::bit_cast<uint64_t>(kTailThreshold), 0x3C670EF54646D497u);
}

TEST(PiHexDigits, TwelveDigitsInBothForms) {
  // Rows eight apart overlap: 100000 ends in 0667 while 100008 starts with 0636, so rounding error
  // reaches digits 11 and 12, and the strings pin that too.
  const struct {
    int32_t n;
    const char* digits;
  } cases[] = {
      {0, "243F6A8885A3"},
      {8, "85A308D3131A"},  // the exact expansion ends in ...19 here
      {100000, "35EA16C40667"},
      {100008, "06363A30BF13"},
  };
  for (const auto& c : cases) {
    for (DigitArithmetic arithmetic : {DigitArithmetic::reference, DigitArithmetic::fast}) {
      char digits[kComputedDigits];
      piHexDigits(c.n, arithmetic, digits);
      EXPECT_EQ(std::string(digits, kComputedDigits), c.digits)
          << "n = " << c.n
          << (arithmetic == DigitArithmetic::reference ? " (reference)" : " (fast)");
    }
  }
}

TEST(Ihex, DigitsOfTheFractionOfTheMagnitude) {
  const struct {
    double x;
    int count;
    const char* digits;
  } cases[] = {
      {0.5, 4, "8000"},
      {-0.75, 2, "C0"},
      {1.25, 1, "4"},
      {0x1.23456789abcdep-1, 13, "91A2B3C4D5E6F"},
  };
  for (const auto& c : cases) {
    char buffer[16];
    // ihex adds no terminator, so the filler must survive at index count.
    std::fill(std::begin(buffer), std::end(buffer), '#');
    ihex(c.x, c.count, buffer);
    EXPECT_EQ(std::string(buffer, c.count), c.digits) << c.x;
    EXPECT_EQ(buffer[c.count], '#') << "wrote past the count for " << c.x;
  }
}

}  // namespace
}  // namespace quorvane
