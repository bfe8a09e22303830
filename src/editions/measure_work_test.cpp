#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "editions/edition.h"
#include "pidigits/digit_handoff.h"
#include "samples/sample_loading.h"
#include "score/audio_format.h"
#include "testing/classic_fixture.h"
#include "testing/deferred_threads_host.h"

namespace quorvane {
namespace {

// Sample loaders (counted) that finish only once the main thread has waited a
// millisecond for them, and every resume of the device that came while a
// replay was still due.
class LateLoadersHost : public DeferredThreadsHost {
 public:
  LateLoadersHost() : DeferredThreadsHost({loadPriSample, loadSecSample}) {}
  void pauseAudio(bool pause) override {
    if (!pause && transport != nullptr && transport->replayDue()) ++resumesDuringReplay;
    OfflineHost::pauseAudio(pause);
  }

  const Transport* transport = nullptr;
  int resumesDuringReplay = 0;
};

// The slots every offset rebuilds, in order, in both editions; the current
// one leaves the primary layer alone at offset 31, where the section ends.
std::vector<int> slotsRebuiltAt(uint32_t o, bool primaryAt31) {
  const std::vector<int> byGroup[8] = {
      {24, 25, 10, 17, 18, 16}, {22, 14, 21, 9}, {11}, {}, {12, 23, 17}, {15, 8, 20}, {13}, {},
  };
  std::vector<int> slots;
  if (o == 16) slots = {10, 17, 19, 20};
  slots.insert(slots.end(), byGroup[o % 8].begin(), byGroup[o % 8].end());
  if (o <= 30 || primaryAt31) slots.push_back(static_cast<int>(o % 8));
  return slots;
}

// Draws of the current edition's work for offset o, the two mix values of
// every measure included.
uint64_t currentDraws(uint32_t o) {
  if (o == 0) return 2 + 149;
  if (o == 16) return 2 + 214;
  if (o == 31) return 2;
  const uint64_t byGroup[8] = {2 + 137, 148, 46, 24, 84, 111, 46, 24};
  return byGroup[o % 8];
}

// The first edition's: no pair for the mixdown at the start, two after every
// seed; the primary layer (22 draws) at every offset, 31 too.
uint64_t classicDraws(uint32_t o) {
  const uint64_t byGroup[8] = {2 + 137, 146, 44, 22, 82, 109, 44, 22};
  const uint64_t sectionDraws = o == 0 ? 12 : 0;
  const uint64_t midSectionDrums = o == 16 ? 77 : 0;
  return byGroup[o % 8] + sectionDraws + midSectionDrums;
}

void currentAlsoHolds(const std::vector<MeasureTrace>& traces) {
  // Measure 8 applies the start-up digits once more; 16 those asked for at 8.
  EXPECT_EQ(traceOf(traces, 8).seed, 0x243F6A88u);
  EXPECT_EQ(traceOf(traces, 16).seed, 0x885A308Du);
  // The section start takes over what the loaders fetched for section 1.
  EXPECT_EQ(traceOf(traces, 31).primary, 5);
  EXPECT_EQ(traceOf(traces, 32).primary, 7);
  EXPECT_EQ(traceOf(traces, 32).secondary, 2);
}

void classicAlsoHolds(const std::vector<MeasureTrace>& traces) {
  // The pair for the mixdown holds for the eight measures after its seed.
  for (const MeasureTrace& trace : traces) {
    if (trace.measure < 8) continue;
    const MeasureTrace& seeded = traceOf(traces, trace.measure & ~7u);
    EXPECT_EQ(trace.intRand1, seeded.intRand1) << trace.measure;
    EXPECT_EQ(trace.intRand2, seeded.intRand2) << trace.measure;
  }
}

struct OffsetRules {
  const char* edition;
  const Edition& (*play)();
  const std::string& (*directory)();
  uint64_t (*draws)(uint32_t o);
  bool primaryAt31;
  void (*alsoHolds)(const std::vector<MeasureTrace>&);
};

TEST(MeasureWork, EveryOffsetMakesItsFixedDrawsAndRebuildsItsSlots) {
  const OffsetRules editions[] = {
      {"current", currentEdition, songDataDirectory, currentDraws, false, currentAlsoHolds},
      {"classic", classicEdition, classicDataDirectory, classicDraws, true, classicAlsoHolds},
  };
  for (const OffsetRules& rules : editions) {
    SCOPED_TRACE(rules.edition);
    SongRig rig(1, 1, rules.play(), rules.directory());
    ASSERT_TRUE(rig.start());
    std::vector<MeasureTrace> traces;
    rig.play(64, &traces);
    ASSERT_EQ(traces.size(), 64u);
    for (const MeasureTrace& trace : traces) {
      const uint32_t o = trace.measure % 32;
      SCOPED_TRACE("measure " + std::to_string(trace.measure));
      EXPECT_EQ(trace.draws, rules.draws(o));
      EXPECT_EQ(trace.slots, slotsRebuiltAt(o, rules.primaryAt31));
      EXPECT_EQ(trace.seeded, trace.measure % 8 == 0);
    }
    rules.alsoHolds(traces);
  }
}

TEST(MeasureWork, ClassicOnePairForTheMixdownGivesEightMeasuresTheSameBreak) {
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

// Section starts in both editions. The first loads its files in line, with
// no loader and no wait. The current one takes over what its loaders made:
// late loaders at the section starts of a replay hold the device, and only
// the end of the replay starts it, or the replayed measures would be heard
// and playback would resume partway into its measure. While playing, a late
// loader pauses the device only for its wait.
TEST(MeasureWork, SectionStartsTakeUpTheirMaterial) {
  struct Files {
    uint32_t measure;
    int primary;
    int secondary;
  };
  struct Case {
    const Edition& edition;
    const std::string& directory;
    int32_t even;
    int32_t odd;
    int32_t replay;                       // measures to replay after the start; -1: unchecked
    std::vector<uint32_t> firstPrepared;  // by the first measure played; empty: unchecked
    uint32_t measuresAfter;               // then played on
    std::vector<Files> files;             // in use at these measures
    const char* primaryFile;              // in use at the end; null: unchecked
    const char* secondaryFile;
    int loaderWaitsInReplay;  // at least, by the end of the first measure; 0: none at all
    int loaderWaitsAfter;     // at least, by the end
  };
  const Case cases[] = {
      // Section 1 until 63; 64 is section 2 (key 1, column 2), 96 section 3 (key 3, column 3).
      {classicEdition(),
       classicDataDirectory(),
       63,
       62,
       -1,
       {},
       33,
       {{63, 7, 2}, {64, 14, 1}, {95, 14, 1}, {96, 15, 3}},
       "sample15.wav",
       "sampleb3.wav",
       0,
       0},
      {currentEdition(),
       songDataDirectory(),
       300,
       301,
       64,
       measureRun(238, 301),
       kMeasuresPerSection,
       {},
       nullptr,
       nullptr,
       2,
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edition.programName);
    BasicSongRig<LateLoadersHost> rig(c.even, c.odd, c.edition, c.directory);
    rig.host.transport = &rig.engine.transport();
    ASSERT_TRUE(rig.start());
    if (c.replay >= 0) {
      EXPECT_EQ(rig.preLoadCount(), c.replay);
    }
    std::vector<MeasureTrace> traces;
    const std::vector<uint32_t> prepared = rig.play(1, &traces);
    if (!c.firstPrepared.empty()) {
      EXPECT_EQ(prepared, c.firstPrepared);
    }
    EXPECT_GE(rig.host.ranWhileWaited, c.loaderWaitsInReplay)
        << "no section start in the replay waited";
    EXPECT_EQ(rig.host.resumesDuringReplay, 0);
    EXPECT_FALSE(rig.host.paused);

    rig.play(c.measuresAfter, &traces);
    EXPECT_GE(rig.host.ranWhileWaited, c.loaderWaitsAfter);
    EXPECT_FALSE(rig.host.paused);
    for (const Files& f : c.files) {
      EXPECT_EQ(traceOf(traces, f.measure).primary, f.primary) << f.measure;
      EXPECT_EQ(traceOf(traces, f.measure).secondary, f.secondary) << f.measure;
    }
    if (c.primaryFile != nullptr) {
      EXPECT_STREQ(rig.engine.material().library().currentFile, c.primaryFile);
      EXPECT_STREQ(rig.engine.material().library().currentFile2, c.secondaryFile);
    }
    if (c.loaderWaitsAfter == 0) {
      // Digit workers only: one at start-up and one per seed; nothing waited.
      int seeds = 0;
      for (const MeasureTrace& trace : traces) seeds += trace.seeded ? 1 : 0;
      EXPECT_EQ(rig.host.deferredStarted, 0);
      EXPECT_EQ(rig.host.threadsStarted, 1 + seeds);
      EXPECT_EQ(rig.host.elapsedMilliseconds, 0u);
    }
  }
}

}  // namespace
}  // namespace quorvane
