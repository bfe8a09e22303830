/*
 * Computes the four digit sums for a whole run of positions, eight apart, and turns them into hex
 * digits and seeds. runSums splits the sums into two pairs and gives one to a helper thread when
 * there is enough work. For its pair, sumPairRun walks the terms below n in blocks, sends each
 * block to stepSums or treeSums depending on its moduli, then adds the later positions' own terms
 * and the tail. Partial sums stay in the thread's buffers from block to block. Terms have to be
 * added in rising k, because each addition rounds and the results must match the reference bit for
 * bit.
 */
#include "pidigits/digit_run.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "pidigits/bbp_reference.h"
#include "pidigits/digit_handoff.h"
#include "pidigits/digit_run_kernels.h"
#include "pidigits/fast_expm.h"
#include "pidigits/fast_expm_kernels.h"
#include "pidigits/fraction_pair.h"
#include "pidigits/hex_digits.h"

namespace quorvane {

namespace run_kernels {
namespace {

// From this many positions on the step turns the powers of its factor (see
// stepSums in digit_run_lanes.h).
constexpr int32_t kTurnedStepPositions = 48;

void expmTerms(SimdLevel level, const int32_t* p, const double* a, double* t, double* u,
               size_t count) {
  FractionPair nothingPending;
  expmBlock(level, p, a, t, u, count, nothingPending);
}

}  // namespace

// The smallest bit count whose power of two covers the distance from the first to the last
// exponent of the run, but at least 3. Adding that distance can then carry at most 1 into the bits
// above it, which is why treeSums needs just two prefixes. With 5 positions the spread is 32 and
// the result is 5; with 1 position the spread is 0, and the test for <= 1 keeps spread - 1 from
// wrapping around.
int sharedTopBit(int32_t positions) {
  const auto spread = static_cast<uint32_t>(kRunStride * (positions - 1));
  return std::max(3, spread <= 1 ? 0 : static_cast<int>(std::bit_width(spread - 1)));
}

RunScratch::RunScratch(int32_t positions, size_t block)
    : t(block),
      u(block),
      top0(block),
      top1(block),
      pTop0(block),
      pTop1(block),
      tree(2 * static_cast<size_t>(positions) * kRunLanes * kTreeGroup),
      quotients(block * paddedPositions(positions)),
      block(block) {}

// Only the first position's remainders come from a full exponentiation; the kernels derive the
// later positions from them. Short runs store the quotients and add them in a second pass, longer
// ones go straight into sums. Both add to what sums already holds.
void stepSums(SimdLevel level, const RunTerms& terms, RunScratch& scratch, double* sums) {
  expmTerms(level, terms.p, terms.a, scratch.t.data(), scratch.u.data(), terms.count);
  if (terms.positions < kTurnedStepPositions) {
    double* const u = scratch.quotients.data();
    switch (level) {
      case SimdLevel::avx512:
        stepQuotientsAvx512(terms, scratch.t.data(), u, scratch.block);
        break;
      case SimdLevel::avx2:
        stepQuotientsAvx2(terms, scratch.t.data(), u, scratch.block);
        break;
      case SimdLevel::portable:
        stepQuotientsPortable(terms, scratch.t.data(), u, scratch.block);
        break;
    }
    // The unpadded term count goes in here, so the repeated terms that fill the last lanes are not
    // counted twice. The rows are padded, so sums needs paddedPositions(positions) entries.
    addQuotients(level, u, scratch.block, terms.terms,
                 static_cast<int32_t>(paddedPositions(terms.positions)), sums);
    return;
  }
  switch (level) {
    case SimdLevel::avx512:
      stepSumsAvx512(terms, scratch.t.data(), sums);
      return;
    case SimdLevel::avx2:
      stepSumsAvx2(terms, scratch.t.data(), sums);
      return;
    case SimdLevel::portable:
      break;
  }
  stepSumsPortable(terms, scratch.t.data(), sums);
}

// Every exponent of a term's run starts with one of two prefixes, p >> topBit or that plus one, so
// two exponentiations per term serve all positions. With 5 positions and p = 100, topBit is 5 and
// the exponents run from 100 to 132: the prefixes are 3 and, for 132, 4. The kernel works through
// the remaining low bits.
void treeSums(SimdLevel level, const RunTerms& terms, RunScratch& scratch, double* sums) {
  const int topBit = sharedTopBit(terms.positions);
  for (size_t i = 0; i < terms.count; ++i) {
    scratch.pTop0[i] = terms.p[i] >> topBit;
    scratch.pTop1[i] = scratch.pTop0[i] + 1;
  }
  expmTerms(level, scratch.pTop0.data(), terms.a, scratch.top0.data(), scratch.u.data(),
            terms.count);
  expmTerms(level, scratch.pTop1.data(), terms.a, scratch.top1.data(), scratch.u.data(),
            terms.count);
  const double* const top0 = scratch.top0.data();
  const double* const top1 = scratch.top1.data();
  double* const u = scratch.quotients.data();
  switch (level) {
    case SimdLevel::avx512:
      treeTermsAvx512(terms, top0, top1, scratch.tree.data(), u, scratch.block);
      break;
    case SimdLevel::avx2:
      treeTermsAvx2(terms, top0, top1, scratch.tree.data(), u, scratch.block);
      break;
    case SimdLevel::portable:
      treeTermsPortable(terms, top0, top1, scratch.tree.data(), u, scratch.block);
      break;
  }
  addQuotients(level, u, scratch.block, terms.terms,
               static_cast<int32_t>(paddedPositions(terms.positions)), sums);
}

void addQuotients(SimdLevel level, const double* u, size_t uStride, size_t terms, int32_t rows,
                  double* sums) {
  switch (level) {
    case SimdLevel::avx512:
      addQuotientsAvx512(u, uStride, terms, rows, sums);
      return;
    case SimdLevel::avx2:
      addQuotientsAvx2(u, uStride, terms, rows, sums);
      return;
    case SimdLevel::portable:
      break;
  }
  addQuotientsPortable(u, uStride, terms, rows, sums);
}

}  // namespace run_kernels

namespace {

using run_kernels::kRunLanes;
using run_kernels::paddedPositions;
using run_kernels::RunScratch;
using run_kernels::RunTerms;

constexpr int kSumsPerThread = 2;
static_assert(kSeriesCount == 2 * kSumsPerThread);
// Quotients of a block over all positions (one sum at a time): a thread's
// blocks stay in its core's cache.
constexpr size_t kBlockQuotients = 16384;
constexpr size_t kLargestBlock = 1024;
// Below this many terms in all starting a thread costs more than it saves.
constexpr int64_t kThreadedTerms = 16384;

// Terms per block, a multiple of the lane count so that whole vectors fill it. One position would
// allow 16384 terms and is capped at 1024; a very long run rounds down to 0 and is raised to one
// group of lanes.
size_t blockTerms(int32_t count) {
  const size_t fitting = kBlockQuotients / static_cast<size_t>(count) / kRunLanes * kRunLanes;
  return std::clamp(fitting, kRunLanes, kLargestBlock);
}

// One thread's working memory.
struct RunBuffers {
  // Allocated once per thread and reused for each block; the sums start at zero, which is also the
  // head sum when n is 0.
  RunBuffers(int32_t count, size_t block)
      : p(block),
        a(block),
        sums{std::vector<double>(paddedPositions(count)),
             std::vector<double>(paddedPositions(count))},
        scratch(count, block) {}

  std::vector<int32_t> p;
  std::vector<double> a;
  // Per sum of the pair: position j's head sum so far.
  std::vector<double> sums[kSumsPerThread];
  RunScratch scratch;
};

// Two of the four sums (offsets[0] and offsets[1]) for the whole run, into
// sums[j].s[firstSum] and sums[j].s[firstSum + 1]. Each position adds its
// terms in the order k = 0, 1, ...
void sumPairRun(const int* offsets, int32_t n, int32_t count, SimdLevel level, DigitSums* sums,
                int firstSum) {
  const size_t block = blockTerms(count);
  RunBuffers buffers(count, block);
  // The terms below n, which every position of the run has.
  for (int32_t first = 0; first < n; first += static_cast<int32_t>(block)) {
    const auto terms = static_cast<size_t>(std::min(static_cast<int32_t>(block), n - first));
    // The last block may end inside a group of lanes. Its spare lanes repeat the last term, so the
    // kernels compute on valid exponents and moduli there.
    const size_t padded = (terms + kRunLanes - 1) / kRunLanes * kRunLanes;
    for (size_t i = 0; i < padded; ++i) {
      buffers.p[i] = n - first - static_cast<int32_t>(std::min(i, terms - 1));
    }
    for (int s = 0; s < kSumsPerThread; ++s) {
      for (size_t i = 0; i < padded; ++i) {
        const auto k = first + static_cast<int32_t>(std::min(i, terms - 1));
        buffers.a[i] = static_cast<double>(8 * k + offsets[s]);
      }
      const RunTerms run{buffers.p.data(), buffers.a.data(), padded, terms, count};
      // The moduli grow with k: the last tells whether every square is exact.
      if (buffers.a[terms - 1] <= expm_kernels::kLargestExactModulus) {
        run_kernels::stepSums(level, run, buffers.scratch, buffers.sums[s].data());
      } else {
        run_kernels::treeSums(level, run, buffers.scratch, buffers.sums[s].data());
      }
    }
  }
  // The terms from n on, which only the later positions have: their
  // exponents are short, so each position takes them on its own.
  for (int32_t j = 1; j < count; ++j) {
    // Position j has 8 * j terms of its own, with exponents from 8 * j down to 1. They come after
    // all terms below n, which keeps k rising within each sum.
    const int32_t position = n + kRunStride * j;
    for (int32_t first = n; first < position; first += static_cast<int32_t>(block)) {
      const auto terms =
          static_cast<size_t>(std::min(static_cast<int32_t>(block), position - first));
      for (size_t i = 0; i < terms; ++i) {
        buffers.p[i] = position - first - static_cast<int32_t>(i);
      }
      for (int s = 0; s < kSumsPerThread; ++s) {
        for (size_t i = 0; i < terms; ++i) {
          buffers.a[i] = static_cast<double>(8 * (first + static_cast<int32_t>(i)) + offsets[s]);
        }
        FractionPair nothingPending;
        expmBlock(level, buffers.p.data(), buffers.a.data(), buffers.scratch.t.data(),
                  buffers.scratch.u.data(), terms, nothingPending);
        // One position: its sum alone in a row.
        run_kernels::addQuotients(SimdLevel::portable, buffers.scratch.u.data(), block, terms, 1,
                                  &buffers.sums[s][static_cast<size_t>(j)]);
      }
    }
  }
  // The tail depends on the position, so it can only be added once that position's head sum is
  // complete.
  for (int32_t j = 0; j < count; ++j) {
    const int32_t position = n + kRunStride * j;
    for (int s = 0; s < kSumsPerThread; ++s) {
      sums[j].s[firstSum + s] =
          seriesTail(offsets[s], position, buffers.sums[s][static_cast<size_t>(j)]);
    }
  }
}

}  // namespace

// The two calls write different elements of each DigitSums, s[0] and s[1] here and s[2] and s[3]
// in the helper, so they need no lock. The join makes the helper's results visible before the
// caller reads them.
void runSums(int32_t n, int32_t count, SimdLevel level, DigitSums* sums) {
  // The product is formed in 64 bits because 2^24 * 128 already exceeds an int32_t. For n = 1000,
  // 16 positions give 16000 and stay on one thread, while 17 give 17000 and may use two.
  if (int64_t{n} * count >= kThreadedTerms && std::thread::hardware_concurrency() > 1) {
    try {
      std::thread helper(sumPairRun, kSeriesOffsets + kSumsPerThread, n, count, level, sums,
                         kSumsPerThread);
      sumPairRun(kSeriesOffsets, n, count, level, sums, 0);
      helper.join();
      return;
    } catch (const std::system_error&) {
      // No thread to be had: compute everything here instead.
    }
  }
  sumPairRun(kSeriesOffsets, n, count, level, sums, 0);
  sumPairRun(kSeriesOffsets + kSumsPerThread, n, count, level, sums, kSumsPerThread);
}

void piHexDigitRun(int32_t n, int32_t count, char* digits) {
  std::vector<DigitSums> sums(static_cast<size_t>(count));
  runSums(n, count, bestSimdLevel(), sums.data());
  for (size_t j = 0; j < sums.size(); ++j) {
    ihex(piFraction(sums[j]), kComputedDigits, digits + j * kComputedDigits);
  }
}

void seedDigitRun(int32_t firstPosition, int32_t count, SeedDigits* seeds) {
  std::vector<char> digits(static_cast<size_t>(count) * kComputedDigits);
  // Places count from 1 while n is the number of digits skipped, hence the minus one: place 1 is n
  // = 0.
  piHexDigitRun(firstPosition - 1, count, digits.data());
  for (size_t j = 0; j < static_cast<size_t>(count); ++j) {
    // Only the leading kSeedDigits of each position's kComputedDigits characters are kept; the
    // source has no terminator, so one is added.
    std::memcpy(seeds[j].text, &digits[j * kComputedDigits], kSeedDigits);
    seeds[j].text[kSeedDigits] = 0;
    seeds[j].value = seedValue(seeds[j].text);
  }
}

}  // namespace quorvane
