#include "audio/device_callback.h"

#include <gtest/gtest.h>

#include <vector>

#include "audio/audio_format.h"
#include "shell/engine.h"
#include "shell/offline_host.h"

namespace quorvane {
namespace {

constexpr int kRequest = 16768;  // 4192 frames

// Half 0 holds the byte 0x10, half 1 the byte 0x21, so every output byte
// tells which half it came from.
class DeviceCallback : public ::testing::Test {
 protected:
  DeviceCallback() : engine(host, currentEdition(), positions, "") {
    std::fill_n(engine.play.mainLoop.begin(), kMeasureBytes, 0x10);
    std::fill_n(engine.play.mainLoop.begin() + kMeasureBytes, kMeasureBytes, 0x21);
  }

  std::vector<uint8_t> request(int len) {
    std::vector<uint8_t> stream(static_cast<size_t>(len), 0xEE);
    fillStream(engine, stream.data(), len);
    return stream;
  }

  // Plays as a main loop that is never late: each new measure counts as prepared.
  void keepUp() { engine.play.oldMeasure = engine.play.totalMeasure.load(); }

  OfflineHost host;
  MemoryPositionStore positions{1, 1};
  Engine engine;
};

TEST_F(DeviceCallback, FortyThirdRequestCrossesTheMeasureEnd) {
  engine.play.totalMeasure = 2;
  keepUp();
  for (int call = 1; call <= 42; ++call) request(kRequest);
  EXPECT_EQ(engine.play.loopPos, 42u * kRequest);
  const std::vector<uint8_t> stream = request(kRequest);
  // 1344 bytes of measure 2 (half 1), then 15424 of measure 3 (half 0).
  EXPECT_EQ(stream[0], 0x21);
  EXPECT_EQ(stream[1343], 0x21);
  EXPECT_EQ(stream[1344], 0x10);
  EXPECT_EQ(stream[kRequest - 1], 0x10);
  EXPECT_EQ(engine.play.loopPos, 15424u);
  EXPECT_EQ(engine.play.totalMeasure, 3u);
  EXPECT_EQ(engine.play.dropOut, 0);
}

TEST_F(DeviceCallback, RequestEndingAtTheMeasureEndStartsTheNextMeasure) {
  engine.play.totalMeasure = 0;
  engine.play.loopPos = kMeasureBytes - 100;
  keepUp();
  request(100);
  EXPECT_EQ(engine.play.loopPos, 0u);
  EXPECT_EQ(engine.play.totalMeasure, 1u);
}

TEST_F(DeviceCallback, HalfRuleAlternatesHalves) {
  const uint8_t expected[] = {0x21, 0x10, 0x21};  // measures 0, 1, 2
  for (uint32_t measure = 0; measure < 3; ++measure) {
    engine.play.totalMeasure = measure;
    engine.play.loopPos = 0;
    keepUp();
    EXPECT_EQ(request(64)[0], expected[measure]) << "measure " << measure;
  }
}

TEST_F(DeviceCallback, MutedWhileReplayingButStillCounting) {
  engine.play.totalMeasure = 5;
  engine.play.preLoadCount = 3;
  keepUp();
  const std::vector<uint8_t> stream = request(static_cast<int>(kMeasureBytes) + 400);
  EXPECT_TRUE(std::all_of(stream.begin(), stream.end(), [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(engine.play.totalMeasure, 6u);
  EXPECT_EQ(engine.play.loopPos, 400u);
}

TEST_F(DeviceCallback, LateMeasureCountsOneDropoutAndPlaysOnInSilence) {
  engine.play.totalMeasure = 7;
  engine.play.oldMeasure = 6;  // the work for 7 (writing half 1 for 8) is still running
  engine.play.loopPos = kMeasureBytes - 16;
  const std::vector<uint8_t> stream = request(32);
  EXPECT_EQ(engine.play.dropOut, 1);
  EXPECT_EQ(engine.play.totalMeasure, 8u);
  EXPECT_EQ(stream[0], 0x10);  // measure 7 itself was ready
  EXPECT_EQ(stream[16], 0);    // measure 8's half is being written: silence, not a torn buffer
  // Once the late work is done the measure plays from its half.
  engine.play.oldMeasure = 8;
  EXPECT_EQ(request(16)[0], 0x21);
  EXPECT_EQ(engine.play.dropOut, 1);
}

}  // namespace
}  // namespace quorvane
