#include "pidigits/fast_expm.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "pidigits/bbp_reference.h"
#include "platform/simd_levels_for_test.h"

namespace quorvane {
namespace {

// Above this modulus the square r * r can pass 2^53 and is rounded; the
// rounding is part of the result.
constexpr double kLargestExactModulus = 94906266.0;

struct Batch {
  std::vector<int32_t> p;
  std::vector<double> a;
};

// Fractions for the side sums: a few just below 1, so that the sums wrap
// often, and a few far smaller than the sums.
std::vector<double> sideTerms(uint32_t seed, size_t count) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> fraction(0.0, 1.0);
  std::vector<double> terms;
  for (size_t i = 0; i < count; ++i) {
    const double f = fraction(random);
    terms.push_back(i % 7 == 3 ? std::nextafter(1.0, 0.0) : i % 5 == 1 ? f * 0x1p-40 : f);
  }
  return terms;
}

// The side sums in the reference form: each term in order, floor taken after it.
double plainFractionSum(const std::vector<double>& terms) {
  double s = 0.0;
  for (double u : terms) {
    s = s + u;
    s = s - std::floor(s);
  }
  return s;
}

// Compares every supported kernel with the reference, term by term, and the
// sums it advances on the side with the plain ones: every pending term added
// once, in order, whatever number of passes the batch gives.
void expectSameAsReference(const Batch& batch) {
  std::vector<double> expected(batch.p.size());
  for (size_t i = 0; i < batch.p.size(); ++i) {
    expected[i] = expm(batch.p[i], batch.a[i]);
  }
  for (size_t sideCount : {size_t{0}, size_t{5}, batch.p.size() / 3, 4 * batch.p.size()}) {
    const std::vector<double> first = sideTerms(11, sideCount);
    const std::vector<double> second = sideTerms(12, sideCount);
    for (SimdLevel level : supportedSimdLevels()) {
      FractionPair side;
      side.sums = SumPair{0.25, 0.75};
      side.first = first.data();
      side.second = second.data();
      side.end = sideCount;
      std::vector<double> t(batch.p.size());
      std::vector<double> u(batch.p.size());
      expmBlock(level, batch.p.data(), batch.a.data(), t.data(), u.data(), batch.p.size(), side);
      side.finish();
      std::vector<double> firstWithStart = first;
      firstWithStart.insert(firstWithStart.begin(), 0.25);
      std::vector<double> secondWithStart = second;
      secondWithStart.insert(secondWithStart.begin(), 0.75);
      EXPECT_EQ(std::bit_cast<uint64_t>(side.sums[0]),
                std::bit_cast<uint64_t>(plainFractionSum(firstWithStart)))
          << simdLevelName(level) << ", " << sideCount << " side terms";
      EXPECT_EQ(std::bit_cast<uint64_t>(side.sums[1]),
                std::bit_cast<uint64_t>(plainFractionSum(secondWithStart)))
          << simdLevelName(level) << ", " << sideCount << " side terms";
      int mismatches = 0;
      for (size_t i = 0; i < batch.p.size() && mismatches < 5; ++i) {
        if (t[i] != expected[i] || u[i] != expected[i] / batch.a[i]) {
          ++mismatches;
          ADD_FAILURE() << simdLevelName(level) << ": expm(" << batch.p[i] << ", " << batch.a[i]
                        << ") gave " << t[i] << ", expected " << expected[i];
        }
      }
    }
  }
}

Batch randomBatch(uint32_t seed, size_t count, int32_t lowModulus, int32_t highModulus) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int32_t> exponent(1, 1 << 24);
  std::uniform_int_distribution<int32_t> modulus(lowModulus, highModulus);
  Batch batch;
  for (size_t i = 0; i < count; ++i) {
    batch.p.push_back(exponent(random));
    batch.a.push_back(modulus(random));
  }
  return batch;
}

TEST(FastExpm, RoundedSquaresOfLargeModuliMatchTheReference) {
  // An odd count leaves lanes for the scalar remainder of every kernel.
  expectSameAsReference(randomBatch(1, 100003, kLargestExactModulus + 1, 8 * (1 << 24) + 6));
}

TEST(FastExpm, LargestModuliAndExponentsOfTheDigitSums) {
  Batch batch;
  for (int32_t a = 8 * (1 << 24) + 6; a > 8 * (1 << 24) - 2000; --a) {
    for (int32_t p : {1 << 24, (1 << 24) - 1, 3, 1}) {
      batch.p.push_back(p);
      batch.a.push_back(a);
    }
  }
  expectSameAsReference(batch);
}

TEST(FastExpm, SmallModuliAndMixedExponentLengths) {
  // Neighbouring lanes with exponents of very different bit lengths, and
  // moduli small enough that 16 itself needs reducing.
  Batch batch = randomBatch(2, 20001, 1, 200);
  std::mt19937 random(3);
  for (size_t i = 0; i < batch.p.size(); i += 3) {
    batch.p[i] = static_cast<int32_t>(random() % 40) + 1;
  }
  expectSameAsReference(batch);
}

TEST(FastExpm, ModuliAroundTheExactSquareLimit) {
  // Just below the limit the kernels take their shortcut for exact squares
  // on whole vectors; across it they mix both kinds of moduli.
  expectSameAsReference(randomBatch(4, 50001, kLargestExactModulus - 100000, kLargestExactModulus));
  expectSameAsReference(
      randomBatch(5, 50001, kLargestExactModulus - 1000, kLargestExactModulus + 1000));
}

}  // namespace
}  // namespace quorvane
