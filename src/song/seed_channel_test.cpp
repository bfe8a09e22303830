#include "song/seed_channel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editions/current_edition.h"
#include "song/song_driver.h"
#include "song/song_position.h"
#include "testing/deferred_threads_host.h"
#include "testing/song_fixture.h"

namespace quorvane {
namespace {

// A digit worker that finishes only once the main thread has waited a
// millisecond for it, and a log of what the main thread did meanwhile.
class LateDigitsHost : public DeferredThreadsHost {
 public:
  LateDigitsHost() : DeferredThreadsHost({pi}) {}
  ~LateDigitsHost() override { EXPECT_LE(mostPendingAtOnce, 1) << "two workers at once"; }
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

  std::vector<std::string> log;
};

using LateRig = BasicSongRig<LateDigitsHost>;

TEST(SeedHandoff, FirstDigitsAreAwaitedWithoutANotice) {
  LateRig rig(1, 1);
  ASSERT_TRUE(rig.start());
  EXPECT_EQ(rig.host.log, (std::vector<std::string>{"blank"}));
  EXPECT_GE(rig.host.elapsedMilliseconds, 1u);
  EXPECT_EQ(rig.engine.seeds().handoff().newDigit, 1);
  EXPECT_EQ(rig.engine.seeds().shown().piPos, 1u);
  EXPECT_STREQ(rig.engine.seeds().shown().shownDigits, "243F6A88");
  EXPECT_EQ(rig.engine.composer().rng().next(), 11084);  // the generator seeded with 0x243F6A88
}

TEST(SeedHandoff, LateDigitsStopTheSoundAndShowTheNoticeOnlyWhilePlaying) {
  {
    LateRig rig(1, 1);
    ASSERT_TRUE(rig.start());
    rig.play(16);  // measure 16 waits for the worker asked for at measure 8
    EXPECT_EQ(rig.host.log,
              (std::vector<std::string>{"blank", "resume", "notice", "pause", "blank", "resume"}));
    EXPECT_EQ(rig.engine.seeds().shown().piPos, 16u);
    EXPECT_STREQ(rig.engine.seeds().shown().shownDigits, "885A308D");
    EXPECT_EQ(rig.host.deferredStarted, 3);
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
  OfflineHost host;
  SeedChannel seeds(host);
  seeds.handOff(0x20000008u);
  EXPECT_EQ(seeds.handoff().newDigit, 8);
  EXPECT_EQ(seeds.shown().piPos, 8u);
  SongRandom rng;
  EXPECT_EQ(seeds.seed(rng), 0x885A308Du);
  EXPECT_STREQ(seeds.shown().shownDigits, "885A308D");
  EXPECT_EQ(rng.state(), 0x885A308Du);
}

// A seek asks at once for the digits of every hand-off of its replay, as the
// start-up does: the first hand-off after a replay's first measure, which no
// earlier hand-off asked for, finds its digits asked for early.
TEST(SeedHandoff, ASeekAsksEarlyForTheHandOffsOfItsReplay) {
  SongRig rig(1, 1);
  ASSERT_TRUE(rig.start());
  rig.play(1);
  seekJump(rig.engine, "1002");  // replays 970 to 1001
  for (int pass = 0; pass < 16 && rig.engine.seeds().handoff().newDigit != 976; ++pass) {
    rig.settle();
  }
  ASSERT_EQ(rig.engine.seeds().handoff().newDigit, 976);
  EXPECT_NE(rig.engine.seeds().handoff().early, nullptr);
  DigitHandoff reference;
  reference.newDigit = 976;
  pi(&reference);
  EXPECT_STREQ(rig.engine.seeds().handoff().newpiDigits, reference.newpiDigits);
}

// Every hand-off of a replay and of the song after it takes digits asked
// for early, in runs, and they are the position's own; none is asked for
// past the end given, whose hand-offs the worker computes itself.
TEST(SeedHandoff, HandOffsTakeDigitsAskedForAheadUpToTheEnd) {
  OfflineHost host;
  SeedChannel seeds(host);
  constexpr uint32_t kEnd = 936 + 64 + 8 * 150;
  seeds.askAheadThrough(kEnd);
  seeds.requestReplay(936, 64);
  for (uint32_t m = 936; m <= kEnd + 16; m += kMeasuresPerGroup) {
    seeds.handOff(m);
    EXPECT_EQ(seeds.handoff().early != nullptr, m <= kEnd) << m;
    char digits[kComputedDigits];
    piHexDigits(static_cast<int32_t>(m) - 1, DigitArithmetic::reference, digits);
    EXPECT_EQ(seeds.handoff().piValue, seedValue(digits)) << m;
  }
}

// How the hand-offs of a replay from 936 and of the song after it get their
// digits: the programs take the replay as one run and, after it, the next
// hand-off alone and the ones ahead as a run (the next run while 16 remain);
// a station takes every position alone, as none may wait for a run's others.
TEST(SeedHandoff, ProgramsAskRunsAndAStationAsksEachPositionAlone) {
  struct Case {
    const char* song;
    bool eachPositionAlone;
    // The positions computed with the digits handed off at measure m.
    uint32_t (*runPositions)(uint32_t m);
  };
  const Case cases[] = {
      {"program", false,
       [](uint32_t m) -> uint32_t {
         if (m <= 1008) return 10;  // the replay, 936 to the hand-off after 1000
         if (m == 1016) return 1;
         if (m <= 1016 + 126 * 8) return 126;
         return 112;
       }},
      {"station", true, [](uint32_t) -> uint32_t { return 1; }},
  };
  for (const Case& c : cases) {
    OfflineHost host;
    SeedChannel seeds(host);
    if (c.eachPositionAlone) seeds.askEachPositionAlone();
    seeds.requestReplay(936, 64);
    for (uint32_t m = 936; m <= 2300; m += kMeasuresPerGroup) {
      seeds.handOff(m);
      const EarlyPosition* early = seeds.handoff().early;
      ASSERT_NE(early, nullptr) << c.song << " at " << m;
      EXPECT_EQ(early->runPositions, static_cast<int32_t>(c.runPositions(m)))
          << c.song << " at " << m;
      char digits[kComputedDigits];
      piHexDigits(static_cast<int32_t>(m) - 1, DigitArithmetic::reference, digits);
      EXPECT_EQ(seeds.handoff().piValue, seedValue(digits)) << c.song << " at " << m;
    }
  }
}

}  // namespace
}  // namespace quorvane
