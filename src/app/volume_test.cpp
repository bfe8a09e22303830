/*
 * Checks the volume arithmetic at its limits and in its conversions: key steps and clamping, gain
 * and back, file text and back.
 */
#include "app/volume.h"

#include <gtest/gtest.h>

#include <cmath>

#include "audio/play_state.h"

namespace quorvane {
namespace {

TEST(Volume, KeysStepByTenthsWithinSilenceAndFullVolume) {
  const struct {
    double volume;
    int tenths;
    double expected;
  } cases[] = {
      {1.0, -1, 0.9},
      {1.0, 1, 1.0},
      {0.0, -1, 0.0},
      {0.0, 1, 0.1},
      // A volume set by the media player steps from its nearest tenth.
      {0.33, 1, 0.4},
      {0.66, -1, 0.6},
  };
  for (const auto& c : cases) {
    // The sum is done in whole tenths before dividing, so 0.66 down one is 7 - 1 = 6 tenths, not
    // 0.56.
    EXPECT_DOUBLE_EQ(steppedVolume(c.volume, c.tenths), c.expected) << c.volume << c.tenths;
  }
  EXPECT_EQ(clampedVolume(1.5, 0.2), 1.0);
  EXPECT_EQ(clampedVolume(-0.5, 0.2), 0.0);
  // Only for NaN does the current volume, 0.2 here, matter; the two calls above ignore it.
  EXPECT_EQ(clampedVolume(std::nan(""), 0.2), 0.2);
}

TEST(Volume, FullVolumeIsUnityGainAndHalfHalves) {
  EXPECT_EQ(gainOf(1.0), kUnityGain);
  EXPECT_EQ(gainOf(0.5), kUnityGain / 2);
  EXPECT_EQ(gainOf(0.0), 0u);
  for (double volume : {0.0, 0.1, 0.5, 0.7, 1.0}) {
    // Rounding to whole 1/65536ths is off by at most half a step, about 0.0000076, which fits the
    // tolerance.
    EXPECT_NEAR(volumeOfGain(gainOf(volume)), volume, 1e-5);
  }
}

TEST(Volume, TheFileHoldsANumberFromZeroToOneOrNoVolume) {
  const struct {
    const char* text;
    std::optional<double> volume;
  } cases[] = {
      {"0.5\n", 0.5},
      {"1", 1.0},
      {"0\n", 0.0},
      {"", std::nullopt},
      {"1.5\n", std::nullopt},
      {"-0.1\n", std::nullopt},
      {"nan\n", std::nullopt},
      {"0.5x\n", std::nullopt},
      {"half\n", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseVolume(c.text), c.volume) << c.text;
  // Exact equality holds because these values need no more than the six digits volumeText writes.
  for (double volume : {0.0, 0.3, 0.5, 1.0}) EXPECT_EQ(parseVolume(volumeText(volume)), volume);
}

}  // namespace
}  // namespace quorvane
