#include "pidigits/fast_expm.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "pidigits/bbp_reference.h"
#include "pidigits/simd_levels_for_test.h"

namespace quorvane {
namespace {

// Above this modulus the square r * r can pass 2^53 and is rounded; the
// rounding is part of the result.
constexpr double kLargestExactModulus = 94906266.0;

struct Batch {
  std::vector<int32_t> p;
  std::vector<double> a;
};

// Compares every supported kernel with the reference, term by term.
void expectSameAsReference(const Batch& batch) {
  std::vector<double> expected(batch.p.size());
  for (size_t i = 0; i < batch.p.size(); ++i) {
    expected[i] = expm(batch.p[i], batch.a[i]);
  }
  for (SimdLevel level : supportedSimdLevels()) {
    std::vector<double> t(batch.p.size());
    std::vector<double> u(batch.p.size());
    expmBlock(level, batch.p.data(), batch.a.data(), t.data(), u.data(), batch.p.size());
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
