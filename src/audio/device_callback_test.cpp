#include "audio/device_callback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "score/audio_format.h"

namespace quorvane {
namespace {

constexpr int kRequest = 16768;  // 4192 frames

// Half 0 holds the byte 0x10, half 1 the byte 0x21, so every output byte
// tells which half it came from.
class DeviceCallback : public ::testing::Test {
 protected:
  DeviceCallback() {
    std::fill_n(play.mainLoop.begin(), kMeasureBytes, 0x10);
    std::fill_n(play.mainLoop.begin() + kMeasureBytes, kMeasureBytes, 0x21);
  }

  std::vector<uint8_t> request(int len) {
    std::vector<uint8_t> stream(static_cast<size_t>(len), 0xEE);
    fillStream(play, DeviceSource::kPreparedHalf, nullptr, stream.data(), len);
    return stream;
  }

  // Plays as a main loop that is never late: each new measure counts as prepared.
  void keepUp() { play.oldMeasure = play.totalMeasure.load(); }

  PlayState play{2 * kMeasureBytes};
};

TEST_F(DeviceCallback, FortyThirdRequestCrossesTheMeasureEnd) {
  play.totalMeasure = 2;
  keepUp();
  for (int call = 1; call <= 42; ++call) request(kRequest);
  EXPECT_EQ(play.loopPos, 42u * kRequest);
  const std::vector<uint8_t> stream = request(kRequest);
  // 1344 bytes of measure 2 (half 1), then 15424 of measure 3 (half 0).
  EXPECT_EQ(stream[0], 0x21);
  EXPECT_EQ(stream[1343], 0x21);
  EXPECT_EQ(stream[1344], 0x10);
  EXPECT_EQ(stream[kRequest - 1], 0x10);
  EXPECT_EQ(play.loopPos, 15424u);
  EXPECT_EQ(play.totalMeasure, 3u);
  EXPECT_EQ(play.dropOut, 0);
}

TEST_F(DeviceCallback, RequestEndingAtTheMeasureEndStartsTheNextMeasure) {
  play.totalMeasure = 0;
  play.loopPos = kMeasureBytes - 100;
  keepUp();
  request(100);
  EXPECT_EQ(play.loopPos, 0u);
  EXPECT_EQ(play.totalMeasure, 1u);
}

TEST_F(DeviceCallback, HalfRuleAlternatesHalves) {
  const uint8_t expected[] = {0x21, 0x10, 0x21};  // measures 0, 1, 2
  for (uint32_t measure = 0; measure < 3; ++measure) {
    play.totalMeasure = measure;
    play.loopPos = 0;
    keepUp();
    EXPECT_EQ(request(64)[0], expected[measure]) << "measure " << measure;
  }
}

TEST_F(DeviceCallback, MutedWhileReplayingButStillCounting) {
  play.totalMeasure = 5;
  play.preLoadCount = 3;
  keepUp();
  const std::vector<uint8_t> stream = request(static_cast<int>(kMeasureBytes) + 400);
  EXPECT_TRUE(std::all_of(stream.begin(), stream.end(), [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(play.totalMeasure, 6u);
  EXPECT_EQ(play.loopPos, 400u);
}

TEST_F(DeviceCallback, LateMeasureCountsOneDropoutAndPlaysOnInSilence) {
  play.totalMeasure = 7;
  play.oldMeasure = 6;  // the work for 7 (writing half 1 for 8) is still running
  play.loopPos = kMeasureBytes - 16;
  const std::vector<uint8_t> stream = request(32);
  EXPECT_EQ(play.dropOut, 1);
  EXPECT_EQ(play.totalMeasure, 8u);
  EXPECT_EQ(stream[0], 0x10);  // measure 7 itself was ready
  EXPECT_EQ(stream[16], 0);    // measure 8's half is being written: silence, not a torn buffer
  // Once the late work is done the measure plays from its half.
  play.oldMeasure = 8;
  EXPECT_EQ(request(16)[0], 0x21);
  EXPECT_EQ(play.dropOut, 1);
}

// The listener's volume: the samples scaled and rounded down, untouched at
// unity, and the callback scales what it hands out, silence included.
TEST(Gain, ScalesEverySampleRoundingDown) {
  const std::vector<int16_t> samples = {0, 1, -1, 3, -3, 32767, -32768, 1000};
  const struct {
    uint32_t gain;
    std::vector<int16_t> expected;
  } cases[] = {
      {kUnityGain, samples},
      {kUnityGain / 2, {0, 0, -1, 1, -2, 16383, -16384, 500}},
      {0, std::vector<int16_t>(samples.size(), 0)},
  };
  for (const auto& c : cases) {
    std::vector<int16_t> scaled = samples;
    applyGain(reinterpret_cast<uint8_t*>(scaled.data()), 2 * scaled.size(), c.gain, c.gain);
    EXPECT_EQ(scaled, c.expected) << c.gain;
  }
}

TEST(Gain, MovesInAStraightLineFromOneCallToTheNext) {
  // Four stereo frames of 1000 from full volume down to silence.
  std::vector<int16_t> frames(8, 1000);
  applyGain(reinterpret_cast<uint8_t*>(frames.data()), 16, kUnityGain, 0);
  EXPECT_EQ(frames, (std::vector<int16_t>{1000, 1000, 750, 750, 500, 500, 250, 250}));
}

TEST_F(DeviceCallback, HandsOutTheMeasureAtTheListenersGain) {
  play.totalMeasure = 2;
  keepUp();
  play.gain = kUnityGain / 2;
  request(kRequest);  // the ramp from full volume
  const std::vector<uint8_t> stream = request(kRequest);
  // Measure 2 plays half 1, whose samples are 0x2121; halved, 0x1090.
  std::vector<int16_t> samples(kRequest / 2);
  std::memcpy(samples.data(), stream.data(), kRequest);
  EXPECT_EQ(std::count(samples.begin(), samples.end(), 0x1090), kRequest / 2);
}

}  // namespace
}  // namespace quorvane
