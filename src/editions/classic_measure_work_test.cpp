#include "editions/classic_measure_work.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/classic_fixture.h"

namespace quorvane {
namespace {

// Draws of the work for offset o: no pair for the mixdown at the start, two
// after every seed; the primary layer (22 draws) at every offset, 31 too.
uint64_t expectedDraws(uint32_t o) {
  const uint64_t byGroup[8] = {2 + 137, 146, 44, 22, 82, 109, 44, 22};
  const uint64_t sectionDraws = o == 0 ? 12 : 0;
  const uint64_t midSectionDrums = o == 16 ? 77 : 0;
  return byGroup[o % 8] + sectionDraws + midSectionDrums;
}

std::vector<int> expectedSlots(uint32_t o) {
  const std::vector<int> byGroup[8] = {
      {24, 25, 10, 17, 18, 16}, {22, 14, 21, 9}, {11}, {}, {12, 23, 17}, {15, 8, 20}, {13}, {},
  };
  std::vector<int> slots;
  if (o == 16) slots = {10, 17, 19, 20};
  slots.insert(slots.end(), byGroup[o % 8].begin(), byGroup[o % 8].end());
  slots.push_back(static_cast<int>(o % 8));
  return slots;
}

TEST(ClassicMeasureWork, EveryOffsetMakesItsFixedDrawsAndRebuildsItsSlots) {
  ClassicRig rig(1, 1);
  ASSERT_TRUE(rig.start());
  std::vector<MeasureTrace> traces;
  rig.play(64, &traces);
  ASSERT_EQ(traces.size(), 64u);
  for (const MeasureTrace& trace : traces) {
    const uint32_t o = trace.measure % 32;
    SCOPED_TRACE("measure " + std::to_string(trace.measure));
    EXPECT_EQ(trace.draws, expectedDraws(o));
    EXPECT_EQ(trace.slots, expectedSlots(o));
    EXPECT_EQ(trace.seeded, trace.measure % 8 == 0);
  }
  // The pair for the mixdown holds for the eight measures after its seed.
  for (const MeasureTrace& trace : traces) {
    if (trace.measure < 8) continue;
    const MeasureTrace& seeded = traceOf(traces, trace.measure & ~7u);
    EXPECT_EQ(trace.intRand1, seeded.intRand1) << trace.measure;
    EXPECT_EQ(trace.intRand2, seeded.intRand2) << trace.measure;
  }
}

TEST(ClassicMeasureWork, OnePairForTheMixdownGivesEightMeasuresTheSameBreak) {
  // The seed at 224 (the digits of 216) draws 31991 first: 31991 mod 14 is 1.
  ClassicRig rig(224, 223);
  ASSERT_TRUE(rig.start());
  std::vector<MeasureTrace> traces;
  rig.play(10, &traces);
  ASSERT_EQ(traceOf(traces, 224).intRand1 % 14, 1);
  const int variation = traceOf(traces, 224).intRand2 % 8;
  // A trace shows the mixdown heard in its measure, made at the end of the one before.
  for (uint32_t m = 225; m <= 232; ++m) EXPECT_EQ(traceOf(traces, m).variation, variation) << m;
  for (uint32_t m = 225; m <= 233; ++m) {
    const MeasureTrace& before = traceOf(traces, m - 1);
    const bool due = before.intRand1 % 14 == 1 || m % 32 == 0;
    EXPECT_EQ(traceOf(traces, m).variation, due ? before.intRand2 % 8 : -1) << m;
  }
}

TEST(ClassicMeasureWork, SectionStartsLoadTheirOwnFilesInLine) {
  ClassicRig rig(63, 62);
  ASSERT_TRUE(rig.start());
  std::vector<MeasureTrace> traces;
  rig.play(34, &traces);
  struct Files {
    uint32_t measure;
    int primary;
    int secondary;
  };
  // Section 1 until 63; 64 is section 2 (key 1, column 2), 96 section 3 (key 3, column 3).
  for (const Files& f : {Files{63, 7, 2}, Files{64, 14, 1}, Files{95, 14, 1}, Files{96, 15, 3}}) {
    EXPECT_EQ(traceOf(traces, f.measure).primary, f.primary) << f.measure;
    EXPECT_EQ(traceOf(traces, f.measure).secondary, f.secondary) << f.measure;
  }
  EXPECT_STREQ(rig.engine.samples.currentFile, "sample15.wav");
  EXPECT_STREQ(rig.engine.samples.currentFile2, "sampleb3.wav");
  // Digit workers only: one at start-up and one per seed.
  int seeds = 0;
  for (const MeasureTrace& trace : traces) seeds += trace.seeded ? 1 : 0;
  EXPECT_EQ(rig.host.threadsStarted, 1 + seeds);
  EXPECT_EQ(rig.host.elapsedMilliseconds, 0u);  // nothing waited
}

}  // namespace
}  // namespace quorvane
