#include "audio/reverb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "score/audio_format.h"

namespace quorvane {
namespace {

constexpr uint32_t kWords = kMeasureBytes / 2;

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
  reverb(output.data(), kMeasureBytes);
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
  EXPECT_EQ(reverb(words.data(), kMeasureBytes), 0u);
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
    const uint32_t wraps = reverbEchoPasses(words.data(), kWords);
    EXPECT_EQ(static_cast<int16_t>(words[9525]), c.expected) << c.word0 << " " << c.word9525;
    EXPECT_EQ(wraps > 0, c.wraps) << c.word0 << " " << c.word9525;
  }
}

// The passes written the plain way, over interleaved words with a full
// snapshot per pass, against the planar sweeps.
TEST(Reverb, EchoPassesMatchThePlainForm) {
  for (int amplitude : {3000, 32768}) {
    std::vector<uint16_t> fast = randomMeasure(amplitude);
    std::vector<uint16_t> plain = fast;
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
    EXPECT_EQ(reverbEchoPasses(fast.data(), kWords), plainWraps);
    EXPECT_TRUE(fast == plain) << "amplitude " << amplitude;
  }
}

// Loud material builds echoes that wrap: the output then dips below the
// input instead of clipping at the top.
TEST(Reverb, LoudInputWrapsAndCountsIt) {
  std::vector<uint16_t> words(kWords, 32767);
  EXPECT_GT(reverb(words.data(), kMeasureBytes), 0u);
  EXPECT_LT(static_cast<int16_t>(*std::min_element(
                words.begin(), words.end(),
                [](auto a, auto b) { return static_cast<int16_t>(a) < static_cast<int16_t>(b); })),
            30000);
}

}  // namespace
}  // namespace quorvane
