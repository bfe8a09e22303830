#include "editions/classic_start.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "pidigits/digit_handoff.h"
#include "testing/classic_fixture.h"

namespace quorvane {
namespace {

uint32_t seedAt(int32_t position) {
  DigitHandoff handoff;
  handoff.newDigit = position;
  pi(&handoff);
  return handoff.piValue;
}

TEST(ClassicStart, AsksForThePositionAsReadAndRewindsUpTo32Measures) {
  SongRandom warmed;
  EXPECT_EQ(warmUpGenerator(warmed), 183u);

  struct Case {
    int32_t even;
    int32_t odd;
    uint32_t rewoundTo;
    int32_t replay;
  };
  const Case cases[] = {
      {100, 101, 69, 32},
      {1, 1, 1, 0},
      {20, 7, 1, 19},
      // All bits of the position go to the worker: 2^29 + 1, not 1.
      {536870913, 0, 536870881, 32},
  };
  for (const Case& c : cases) {
    ClassicRig rig(c.even, c.odd);
    ASSERT_TRUE(rig.start());
    SCOPED_TRACE(c.even);
    EXPECT_EQ(rig.engine.digits.newDigit, std::max(c.even, c.odd));
    EXPECT_EQ(rig.host.threadsStarted, 1);
    EXPECT_EQ(rig.totalMeasure(), c.rewoundTo);
    EXPECT_EQ(rig.preLoadCount(), c.replay);
    // No wait, no copy, no seed: the generator stands where the warm-up left it.
    EXPECT_EQ(rig.engine.rng.state(), warmed.state());
    EXPECT_EQ(rig.engine.shownSeed.piPos, 0u);
    EXPECT_STREQ(rig.engine.shownSeed.shownDigits, "");
  }
}

TEST(ClassicStart, WithoutPositionFilesTheWarmUpPlaysUntilTheFirstSeedAtEight) {
  ClassicRig rig(1, 1);
  ASSERT_TRUE(rig.start());
  std::vector<MeasureTrace> traces;
  EXPECT_EQ(rig.play(8, &traces), measureRun(1, 8));
  for (uint32_t m = 1; m <= 7; ++m) EXPECT_FALSE(traceOf(traces, m).seeded) << m;
  const MeasureTrace& eight = traceOf(traces, 8);
  EXPECT_TRUE(eight.seeded);
  EXPECT_EQ(eight.seed, 0x243F6A88u);  // the worker asked for position 1 at start-up
  // The mixdown's values are the first two draws of the seed.
  EXPECT_EQ(eight.intRand1, 11084);
  EXPECT_EQ(eight.intRand2, 19849);
}

TEST(ClassicStart, ReplaysFromTheRewindAndSeedsWithThePositionAsRead) {
  ClassicRig rig(100, 101);
  ASSERT_TRUE(rig.start());
  std::vector<MeasureTrace> traces;
  std::vector<uint8_t> heard;
  playOffline(
      rig.engine, rig.host, 1,
      [&heard](const uint8_t* bytes, size_t size) {
        heard.insert(heard.end(), bytes, bytes + size);
        return true;
      },
      [&traces](const MeasureTrace& trace) { traces.push_back(trace); });
  std::vector<uint32_t> prepared;
  for (const MeasureTrace& trace : traces) prepared.push_back(trace.measure);
  EXPECT_EQ(prepared, measureRun(70, 101));
  // The first re-seed applies the digits of 101; the next ones follow the song.
  EXPECT_EQ(traceOf(traces, 72).seed, seedAt(101));
  EXPECT_EQ(traceOf(traces, 80).seed, seedAt(72));
  EXPECT_EQ(traceOf(traces, 96).seed, seedAt(88));
  // Measure 101 plays the replay's last mixdown.
  EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), [](uint8_t b) { return b != 0; }));
}

}  // namespace
}  // namespace quorvane
