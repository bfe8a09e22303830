#include "song/seed_handoff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editions/current_notices.h"
#include "testing/song_fixture.h"

namespace quorvane {
namespace {

// A digit worker that finishes only once the main thread has waited a
// millisecond for it, and a log of what the main thread did meanwhile.
class LateDigitsHost : public OfflineHost {
 public:
  void startThread(ThreadEntry entry, void* arg) override {
    if (entry != pi) return OfflineHost::startThread(entry, arg);
    ++workersStarted;
    EXPECT_EQ(pendingArg_, nullptr) << "two workers at once";
    pendingArg_ = arg;
  }
  void delay(uint32_t milliseconds) override {
    OfflineHost::delay(milliseconds);
    if (pendingArg_ != nullptr) {
      pi(pendingArg_);
      pendingArg_ = nullptr;
    }
  }
  void pauseAudio(bool pause) override {
    // Every pause, but a resume only when the device was paused: the work
    // resumes it at every measure.
    if (pause || paused) log.push_back(pause ? "pause" : "resume");
    OfflineHost::pauseAudio(pause);
  }
  void drawText(const char* text, int grey, int x, int line, int size) override {
    OfflineHost::drawText(text, grey, x, line, size);
    if (x == kPiWaitX && line == kPiWaitLine) {
      log.push_back(std::string(text) == kPiWaitNotice ? "notice" : "blank");
    }
  }

  int workersStarted = 0;
  std::vector<std::string> log;

 private:
  void* pendingArg_ = nullptr;
};

using LateRig = BasicSongRig<LateDigitsHost>;

TEST(SeedHandoff, FirstDigitsAreAwaitedWithoutANotice) {
  LateRig rig(1, 1);
  ASSERT_TRUE(rig.start());
  EXPECT_EQ(rig.host.log, (std::vector<std::string>{"blank"}));
  EXPECT_GE(rig.host.elapsedMilliseconds, 1u);
  EXPECT_EQ(rig.engine.digits.newDigit, 1);
  EXPECT_EQ(rig.engine.shownSeed.piPos, 1u);
  EXPECT_STREQ(rig.engine.shownSeed.shownDigits, "243F6A88");
  EXPECT_EQ(rig.engine.rng.next(), 11084);  // the generator seeded with 0x243F6A88
}

TEST(SeedHandoff, LateDigitsStopTheSoundAndShowTheNoticeOnlyWhilePlaying) {
  {
    LateRig rig(1, 1);
    ASSERT_TRUE(rig.start());
    rig.play(16);  // measure 16 waits for the worker asked for at measure 8
    EXPECT_EQ(rig.host.log,
              (std::vector<std::string>{"blank", "resume", "notice", "pause", "blank", "resume"}));
    EXPECT_EQ(rig.engine.shownSeed.piPos, 16u);
    EXPECT_STREQ(rig.engine.shownSeed.shownDigits, "885A308D");
    EXPECT_EQ(rig.host.workersStarted, 3);
  }
  {
    // The same wait inside the silent replay: no notice, and the device
    // is only resumed once the replay is over.
    LateRig rig(20, 19);
    ASSERT_TRUE(rig.start());
    rig.play(1);
    EXPECT_EQ(rig.host.log, (std::vector<std::string>{"blank", "pause", "blank", "resume"}));
  }
}

TEST(SeedHandoff, PiPositionDropsTheTopThreeBits) {
  SongRig rig(1, 1);
  requestDigits(rig.engine, 0x20000008u);
  EXPECT_EQ(rig.engine.digits.newDigit, 8);
  EXPECT_EQ(rig.engine.shownSeed.piPos, 8u);
  applySeed(rig.engine);
  EXPECT_STREQ(rig.engine.shownSeed.shownDigits, "885A308D");
  EXPECT_EQ(rig.engine.rng.state(), 0x885A308Du);
}

}  // namespace
}  // namespace quorvane
