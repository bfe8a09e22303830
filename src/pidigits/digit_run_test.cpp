#include "pidigits/digit_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "pidigits/digit_handoff.h"
#include "pidigits/digit_run_for_test.h"
#include "pidigits/digit_run_kernels.h"
#include "pidigits/digit_sums.h"
#include "pidigits/fast_expm.h"
#include "pidigits/fast_expm_kernels.h"
#include "pidigits/fraction_pair.h"
#include "platform/simd_levels_for_test.h"

namespace quorvane {
namespace {

using run_kernels::RunScratch;
using run_kernels::RunTerms;

// A block of 64 lanes, the last three of them padding that repeats term 60.
constexpr size_t kLanes = 64;
constexpr size_t kTerms = 61;

struct KernelCase {
  int32_t firstK;  // index of the block's first term
  int32_t n;       // the run's first position
  int32_t positions;
};

// Each position's sum after the block's terms, from the single-position
// kernel, starting from sums[j].
void addSinglePositions(const KernelCase& c, const std::vector<double>& a,
                        std::vector<double>& sums) {
  std::vector<int32_t> p(kLanes);
  std::vector<double> t(kLanes);
  std::vector<double> u(kLanes);
  for (int32_t j = 0; j < c.positions; ++j) {
    for (size_t i = 0; i < kTerms; ++i) {
      p[i] = c.n + kRunStride * j - c.firstK - static_cast<int32_t>(i);
    }
    FractionPair nothingPending;
    expmBlock(SimdLevel::portable, p.data(), a.data(), t.data(), u.data(), kTerms, nothingPending);
    SumPair sum{sums[static_cast<size_t>(j)], 0.0};
    for (size_t i = 0; i < kTerms; ++i) {
      sum = addFractions(sum, SumPair{u[i], 0.0});
    }
    sums[static_cast<size_t>(j)] = sum[0];
  }
}

// The two ways of a run over one block of terms of the sum m = 1, against the
// single positions, in every instruction set: the shared prefix states for
// any moduli, the exact step where the squares are exact. The blocks sit on
// both sides of the last exact modulus and at the top of the range; the runs
// are one position, two, and runs whose exponents carry across many bits.
TEST(DigitRunKernels, EveryPositionAsOnItsOwn) {
  const KernelCase cases[] = {
      {0, 64, 1},
      {0, 65, 9},
      {5, 1093, 113},
      {11863223, 11863301, 2},  // the block ends at the last exact modulus
      {11863223, 11863301, 9},
      {11863283, 11863400, 113},
      {11863283, 11864000, 9},
      {15000000, 16776320, 113},
      {16777216 - 64, 16777216, 1},
      {16776000, 16777216 - 8 * 8, 9},
      {12000000, 12000000 + 64 + 1023, 37},
      {12000000, 12000000 + 1048575 + 32, 113},
  };
  for (const KernelCase& c : cases) {
    std::vector<int32_t> p(kLanes);
    std::vector<double> a(kLanes);
    for (size_t i = 0; i < kLanes; ++i) {
      const int32_t k = c.firstK + static_cast<int32_t>(std::min(i, kTerms - 1));
      p[i] = c.n - k;
      a[i] = 8.0 * k + 1;
    }
    const size_t rows = run_kernels::paddedPositions(c.positions);
    std::vector<double> start(rows);
    for (size_t j = 0; j < rows; ++j) {
      start[j] = static_cast<double>(j + 1) / static_cast<double>(rows + 1);
    }
    std::vector<double> expected = start;
    addSinglePositions(c, a, expected);
    const bool exact = a.back() <= expm_kernels::kLargestExactModulus;
    for (SimdLevel level : supportedSimdLevels()) {
      for (bool step : {false, true}) {
        if (step && !exact) continue;
        std::vector<double> sums = start;
        const RunTerms terms{p.data(), a.data(), kLanes, kTerms, c.positions};
        RunScratch scratch(c.positions, kLanes);
        if (step) {
          run_kernels::stepSums(level, terms, scratch, sums.data());
        } else {
          run_kernels::treeSums(level, terms, scratch, sums.data());
        }
        for (int32_t j = 0; j < c.positions; ++j) {
          ASSERT_EQ(std::bit_cast<uint64_t>(sums[static_cast<size_t>(j)]),
                    std::bit_cast<uint64_t>(expected[static_cast<size_t>(j)]))
              << "position " << j << " of " << c.positions << " from n = " << c.n
              << ", terms from k = " << c.firstK << ", " << (step ? "step" : "shared prefix")
              << ", " << simdLevelName(level);
        }
      }
    }
  }
}

// Whole runs, short positions: block edges of the run's terms (1024, and 128
// for long runs), its later positions' own terms, and threading.
TEST(DigitRun, SameSumsAsSinglePositions) {
  const int32_t runs[][2] = {{0, 1},       {0, 9},      {1, 2},       {3, 113},
                             {1017, 9},    {1024, 9},   {2047, 40},   {16383, 1},
                             {16384, 113}, {100001, 9}, {100001, 113}};
  for (const auto& [n, count] : runs) {
    expectRunAsSinglePositions(n, count);
  }
}

TEST(DigitRun, DigitsOfTheSong) {
  char digits[4 * kComputedDigits];
  piHexDigitRun(0, 2, digits);
  piHexDigitRun(100000, 2, digits + 2 * kComputedDigits);
  EXPECT_EQ(std::string(digits, sizeof digits), "243F6A8885A385A308D3131A35EA16C4066706363A30BF13");
}

// The seeds of a run are what the digit worker hands over for each position,
// up to the last one.
TEST(DigitRun, SeedsAsTheWorkerHandsThemOver) {
  const int32_t runs[][2] = {{1, 3}, {100001, 2}, {kHighestPiPosition - 8, 2}};
  for (const auto& [first, count] : runs) {
    std::vector<SeedDigits> seeds(static_cast<size_t>(count));
    seedDigitRun(first, count, seeds.data());
    for (int32_t j = 0; j < count; ++j) {
      DigitHandoff handoff;
      handoff.newDigit = first + kRunStride * j;
      pi(&handoff);
      EXPECT_EQ(std::string(seeds[static_cast<size_t>(j)].text), handoff.newpiDigits)
          << "position " << handoff.newDigit;
      EXPECT_EQ(seeds[static_cast<size_t>(j)].value, handoff.piValue)
          << "position " << handoff.newDigit;
    }
  }
  std::vector<SeedDigits> first(1);
  seedDigitRun(1, 1, first.data());
  EXPECT_EQ(std::string(first[0].text), "243F6A88");
  EXPECT_EQ(first[0].value, 0x243F6A88u);
}

}  // namespace
}  // namespace quorvane
