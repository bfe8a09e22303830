#include "audio/reverb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "audio/reverb_kernels.h"
#include "platform/simd_levels_for_test.h"
#include "score/audio_format.h"

namespace quorvane {
namespace {

constexpr uint32_t kWords = kMeasureBytes / 2;

// One measure of scratch, shared by the reverbs of this program as the
// mixdown shares its engine's.
ReverbScratch& measureScratch() {
  static ReverbScratch scratch(kMeasureBytes);
  return scratch;
}

std::vector<uint16_t> randomMeasure(int amplitude) {
  std::mt19937 generator(7);
  std::uniform_int_distribution<int> value(-amplitude, amplitude);
  std::vector<uint16_t> words(kWords);
  for (uint16_t& w : words) w = static_cast<uint16_t>(value(generator));
  return words;
}

// Before the echoes arrive, a word is the input plus the input at 20/128,
// again at 80/128: left words below 2602 and right words below 8025.
TEST(Reverb, WordsBeforeTheFirstEchoesOnlyGainTheirOwnEcho) {
  const std::vector<uint16_t> input = randomMeasure(32768);
  std::vector<uint16_t> output = input;
  reverb(output.data(), kMeasureBytes, measureScratch());
  for (uint32_t k = 0; k < 8025; ++k) {
    if (k % 2 == 0 && k >= 2602) continue;
    const int in = static_cast<int16_t>(input[k]);
    const int expected = std::clamp(in + (in * 20 / 128) * 80 / 128, -32768, 32767);
    ASSERT_EQ(static_cast<int16_t>(output[k]), expected) << "word " << k;
  }
  EXPECT_NE(output[2602], input[2602]);  // the first left word that gets an echo
  EXPECT_NE(output[8025], input[8025]);
}

TEST(Reverb, SilenceStaysSilent) {
  std::vector<uint16_t> words(kWords, 0);
  EXPECT_EQ(reverb(words.data(), kMeasureBytes, measureScratch()), 0u);
  EXPECT_EQ(std::count(words.begin(), words.end(), 0), kWords);
}

// Word 9525 takes word 0 in the first pass and words that stay silent in
// the others, so it shows the arithmetic of one step: the two words added as
// 16-bit numbers, plus word 0 read unsigned and divided by 300.
TEST(Reverb, EchoStepsWrapAroundInsteadOfClipping) {
  struct Case {
    int16_t word0, word9525, expected;
    bool wraps;
  };
  const Case cases[] = {
      {20000, 20000, -25470, true},   // 40066 does not fit: it comes out negative
      {-300, 0, -83, false},          // -300 reads as 65236 and contributes 217
      {-5120, -5120, -10039, false},  // a negative sum that fits is no wrap
      {1000, 1000, 2003, false},
  };
  for (const Case& c : cases) {
    std::vector<uint16_t> words(kWords, 0);
    words[0] = static_cast<uint16_t>(c.word0);
    words[9525] = static_cast<uint16_t>(c.word9525);
    const uint32_t wraps = reverbEchoPasses(words.data(), kWords, measureScratch());
    EXPECT_EQ(static_cast<int16_t>(words[9525]), c.expected) << c.word0 << " " << c.word9525;
    EXPECT_EQ(wraps > 0, c.wraps) << c.word0 << " " << c.word9525;
  }
}

// The passes written the plain way, over interleaved words with a full
// snapshot per pass, against the planar sweeps on every instruction set.
TEST(Reverb, EchoPassesMatchThePlainForm) {
  for (int amplitude : {3000, 32768}) {
    const std::vector<uint16_t> input = randomMeasure(amplitude);
    std::vector<uint16_t> plain = input;
    uint32_t plainWraps = 0;
    uint32_t dA = 10025;
    uint32_t dB = 5001;
    for (int pass = 0; pass < 4; ++pass) {
      const std::vector<uint16_t> snapshot = plain;
      dA -= 500;
      dB -= 600;
      auto step = [&](uint32_t k, uint32_t d) {
        const int32_t sum = int16_t(snapshot[k]) + int16_t(snapshot[k - d]) + plain[k - d] / 300;
        plain[k] = static_cast<uint16_t>(snapshot[k] + snapshot[k - d] + plain[k - d] / 300);
        plainWraps += sum < -32768 || sum > 32767;
      };
      for (uint32_t k = dA; k < kWords; k += 2) step(k, dA);
      for (uint32_t k = dB + 1; k < kWords; k += 2) step(k, dB);
    }
    for (SimdLevel level : supportedSimdLevels()) {
      std::vector<uint16_t> fast = input;
      EXPECT_EQ(reverbEchoPasses(level, fast.data(), kWords, measureScratch()), plainWraps)
          << simdLevelName(level);
      EXPECT_TRUE(fast == plain) << simdLevelName(level) << " amplitude " << amplitude;
    }
  }
}

// The vector sweep against the plain one: every 16-bit value as the decay
// source, and word pairs that fit, overflow at the top, and overflow at the
// bottom by less and by more than a decay can bring back; then lengths
// around the vector width.
TEST(Reverb, VectorSweepMatchesThePlainSweep) {
  if (!simdLevelSupported(SimdLevel::avx2)) GTEST_SKIP() << "no AVX2 here";
  constexpr uint32_t kCount = 65536;
  std::mt19937 generator(11);
  std::vector<uint16_t> dst(kCount), src(kCount), now(kCount);
  const int16_t pairs[][2] = {{100, 200},     {32767, 1},       {20000, 20000},   {-32768, -1},
                              {-32768, -100}, {-20000, -20000}, {-16385, -16384}, {0, 0}};
  for (uint32_t i = 0; i < kCount; ++i) {
    now[i] = static_cast<uint16_t>(i * 40503u);  // odd: every value once
    const int16_t* pair = pairs[generator() % std::size(pairs)];
    dst[i] = static_cast<uint16_t>(generator() % 4 == 0 ? generator() : pair[0]);
    src[i] = static_cast<uint16_t>(generator() % 4 == 0 ? generator() : pair[1]);
  }
  for (uint32_t count : {0u, 1u, 15u, 16u, 17u, 31u, 33u, 1000u, kCount}) {
    std::vector<uint16_t> expected = dst;
    std::vector<uint16_t> swept = dst;
    const uint32_t plainWraps =
        reverb_kernels::crossFeedPortable(expected.data(), src.data(), now.data(), count);
    EXPECT_EQ(reverb_kernels::crossFeedAvx2(swept.data(), src.data(), now.data(), count),
              plainWraps)
        << count;
    EXPECT_TRUE(swept == expected) << count;
    if (count == kCount) {
      EXPECT_GT(plainWraps, kCount / 8);
    }
  }
}

// Planes from interleaved words and back, on lengths around the vector
// width, odd ones ending on a left word; the planes reach past their words
// so a stray write shows.
TEST(Reverb, VectorChannelSplitAndMergeMatchThePlainOnes) {
  if (!simdLevelSupported(SimdLevel::avx2)) GTEST_SKIP() << "no AVX2 here";
  std::mt19937 generator(12);
  for (uint32_t words : {0u, 1u, 2u, 31u, 32u, 33u, 34u, 63u, 64u, 65u, 97u, 1001u}) {
    std::vector<uint16_t> interleaved(words);
    for (uint16_t& w : interleaved) w = static_cast<uint16_t>(generator());
    const uint32_t planeWords = words / 2 + 8;
    std::vector<uint16_t> left(planeWords, 0xAAAA), right(planeWords, 0x5555);
    std::vector<uint16_t> expectedLeft = left, expectedRight = right;
    reverb_kernels::splitChannelsPortable(interleaved.data(), words, expectedLeft.data(),
                                          expectedRight.data());
    reverb_kernels::splitChannelsAvx2(interleaved.data(), words, left.data(), right.data());
    EXPECT_TRUE(left == expectedLeft && right == expectedRight) << words;

    std::vector<uint16_t> merged(words + 8, 0x1234);
    std::vector<uint16_t> expectedMerged = merged;
    reverb_kernels::mergeChannelsPortable(left.data(), right.data(), words, expectedMerged.data());
    reverb_kernels::mergeChannelsAvx2(left.data(), right.data(), words, merged.data());
    EXPECT_TRUE(merged == expectedMerged) << words;
    EXPECT_TRUE(std::equal(interleaved.begin(), interleaved.end(), merged.begin())) << words;
  }
}

// Loud material builds echoes that wrap: the output then dips below the
// input instead of clipping at the top.
TEST(Reverb, LoudInputWrapsAndCountsIt) {
  std::vector<uint16_t> words(kWords, 32767);
  EXPECT_GT(reverb(words.data(), kMeasureBytes, measureScratch()), 0u);
  EXPECT_LT(static_cast<int16_t>(*std::min_element(
                words.begin(), words.end(),
                [](auto a, auto b) { return static_cast<int16_t>(a) < static_cast<int16_t>(b); })),
            30000);
}

// The mixdown reuses its engine's scratch measure after measure: what a loud
// measure left there must not reach the next one.
TEST(Reverb, ScratchLeftOverFromALoudMeasureChangesNothing) {
  const std::vector<uint16_t> input = randomMeasure(3000);
  std::vector<uint16_t> fresh = input;
  ReverbScratch freshScratch(kMeasureBytes);
  const uint32_t freshWraps = reverb(fresh.data(), kMeasureBytes, freshScratch);

  ReverbScratch used(kMeasureBytes);
  std::vector<uint16_t> loud(kWords, 32767);
  reverb(loud.data(), kMeasureBytes, used);
  std::vector<uint16_t> again = input;
  EXPECT_EQ(reverb(again.data(), kMeasureBytes, used), freshWraps);
  EXPECT_TRUE(again == fresh);
}

// The wide reverb with the exact decay term is reverb() where that neither
// clips nor wraps; the signed term leaves no offset of its own: a measure
// negated comes out negated, where the exact term adds tens of sample units.
TEST(Reverb, WideReverbMatchesTheExactOneOrLeavesNoOffset) {
  const std::vector<uint16_t> input = randomMeasure(3000);
  std::vector<uint16_t> exact = input;
  ASSERT_EQ(reverb(exact.data(), kMeasureBytes, measureScratch()), 0u);
  WideReverbScratch scratch(kWords);
  auto wide = [&](int sign, DecayTerm decay) {
    std::vector<int32_t> words(kWords);
    for (uint32_t w = 0; w < kWords; ++w) words[w] = sign * static_cast<int16_t>(input[w]);
    reverbWide(words.data(), kWords, scratch, decay, EchoEnds::kCut);
    return words;
  };
  const std::vector<int32_t> exactWide = wide(1, DecayTerm::kExact);
  for (uint32_t w = 0; w < kWords; ++w) {
    ASSERT_EQ(exactWide[w], static_cast<int16_t>(exact[w])) << "word " << w;
  }
  const std::vector<int32_t> plus = wide(1, DecayTerm::kSigned);
  const std::vector<int32_t> minus = wide(-1, DecayTerm::kSigned);
  double signedSum = 0, exactSum = 0;
  for (uint32_t w = 0; w < kWords; ++w) {
    ASSERT_EQ(minus[w], -plus[w]) << "word " << w;
    signedSum += plus[w];
    exactSum += exactWide[w];
  }
  EXPECT_GT((exactSum - signedSum) / kWords, 20.0);
}

// A held level: with cut ends every echo comes in with a step and the
// echoes stop with one at the measure's end; ramped, no frame steps by more
// than a ramp's slope, and the last frame holds the input and its direct
// share alone.
TEST(Reverb, RampedEchoEndsLeaveNoStep) {
  WideReverbScratch scratch(kWords);
  auto largestStep = [](const std::vector<int32_t>& m) {
    int32_t largest = 0;
    for (size_t w = 2; w < m.size(); ++w) largest = std::max(largest, std::abs(m[w] - m[w - 2]));
    return largest;
  };
  std::vector<int32_t> cut(kWords, 3000);
  reverbWide(cut.data(), kWords, scratch, DecayTerm::kSigned, EchoEnds::kCut);
  std::vector<int32_t> ramped(kWords, 3000);
  reverbWide(ramped.data(), kWords, scratch, DecayTerm::kSigned, EchoEnds::kRamped);
  EXPECT_GT(largestStep(cut), 200);
  EXPECT_GT(std::abs(cut.back() - 3292), 1000);
  EXPECT_LT(largestStep(ramped), 20);
  EXPECT_EQ(ramped.back(), 3000 + 468 * 80 / 128);  // the input fed at 20/128, back at 80/128
}

}  // namespace
}  // namespace quorvane
