/*
 * Drives the switch through a rig that joins the output of successive calls into one run of 16-bit
 * words. The tests then check the level at chosen points and the largest change between
 * neighbouring frames, so a jump where two calls meet counts too.
 */
#include "audio/sound_switch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "audio/clean_mix.h"

namespace quorvane {
namespace {

constexpr int16_t kExactLevel = 12000;
constexpr uint32_t kWordsPerFrame = kBytesPerFrame / 2;

// A steady exact sound against a silent clean one, so the words show the
// crossover's shares alone.
struct Rig {
  SoundSwitch sounds{false};
  TruePeakLimiter limiter{CleanMix::kBroadcastGain, CleanMix::kCeiling};
  std::vector<uint8_t> exact;
  std::vector<int16_t> heard;

  void play(uint32_t frames, bool measureStart) {
    exact.resize(frames * kBytesPerFrame);
    for (uint32_t w = 0; w < frames * kWordsPerFrame; ++w) {
      std::memcpy(exact.data() + 2 * w, &kExactLevel, 2);
    }
    std::vector<uint8_t> out(frames * kBytesPerFrame);
    // The null wide mix feeds the limiter silence, so each word heard is the exact sound's share
    // of 12000.
    sounds.play(exact.data(), nullptr, measureStart, limiter, out.data(), frames);
    const size_t at = heard.size();
    heard.resize(at + frames * kWordsPerFrame);
    std::memcpy(heard.data() + at, out.data(), out.size());
  }

  int largestStep() const {
    int largest = 0;
    // Compares words of the same channel one frame apart, hence the start at the second frame.
    for (size_t w = kWordsPerFrame; w < heard.size(); ++w) {
      largest = std::max(largest, std::abs(heard[w] - heard[w - kWordsPerFrame]));
    }
    return largest;
  }
};

TEST(SoundSwitch, TheChoiceWaitsForAMeasureStartAndCrossesOverWithoutAStep) {
  Rig rig;
  rig.play(1000, true);
  rig.sounds.choose(true);
  rig.play(1000, false);  // mid-measure: still the exact sound
  EXPECT_EQ(rig.heard.back(), kExactLevel);
  EXPECT_FALSE(rig.sounds.cleanHeard());
  // Integer division rounds the step per frame down, so the bounds below allow one more.
  const int share = kExactLevel / static_cast<int>(SoundSwitch::kFadeFrames);
  rig.play(SoundSwitch::kFadeFrames / 2, true);
  EXPECT_TRUE(rig.sounds.cleanHeard());
  EXPECT_NEAR(rig.heard.back(), kExactLevel / 2, share + 1);
  // No measure start is needed to finish a crossover already running.
  rig.play(SoundSwitch::kFadeFrames, false);
  EXPECT_EQ(rig.heard.back(), 0);
  EXPECT_LE(rig.largestStep(), share + 1);
}

TEST(SoundSwitch, AChoiceTakenBackDuringTheCrossoverTurnsBackFromWhereItStands) {
  Rig rig;
  rig.sounds.choose(true);
  rig.play(SoundSwitch::kFadeFrames / 4, true);
  rig.sounds.choose(false);
  // A quarter of the way over, the level is near 9000; restarting from either end would jump by
  // thousands.
  rig.play(2 * SoundSwitch::kFadeFrames, true);
  EXPECT_FALSE(rig.sounds.cleanHeard());
  EXPECT_EQ(rig.heard.back(), kExactLevel);
  EXPECT_LE(rig.largestStep(), kExactLevel / static_cast<int>(SoundSwitch::kFadeFrames) + 1);
}

}  // namespace
}  // namespace quorvane
