// The clean mode against the exact one, played offline on the test data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "audio/clean_mix.h"
#include "offline/offline_song.h"
#include "testing/song_fixture.h"

namespace quorvane {
namespace {

constexpr uint32_t kLatency = TruePeakLimiter::kLatencyFrames;

struct Take {
  std::vector<int16_t> words;
  std::vector<uint8_t> reduction;  // clean only
  std::vector<MeasureTrace> traces;
};

Take take(const Edition& edition, int32_t start, uint32_t measures, bool clean, bool fades) {
  SongRig rig(start, start, edition, songDataDirectory());
  if (clean) {
    rig.engine.mixer().makeClean();
    rig.engine.mixer().clean()->fadeHits = fades;
    rig.engine.mixer().clean()->reductionLog.resize(measures * kMeasureBytes / 4);
  }
  EXPECT_TRUE(rig.start());
  Take out;
  std::vector<uint8_t> bytes;
  playOffline(
      rig.engine, rig.host, measures,
      [&](const uint8_t* data, size_t size) {
        bytes.insert(bytes.end(), data, data + size);
        return true;
      },
      [&](const MeasureTrace& trace) { out.traces.push_back(trace); });
  out.words.resize(bytes.size() / 2);
  std::memcpy(out.words.data(), bytes.data(), bytes.size());
  if (clean) out.reduction = rig.engine.mixer().clean()->reductionLog;
  return out;
}

void expectSameTraces(const std::vector<MeasureTrace>& a, const std::vector<MeasureTrace>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "measure " << a[i].measure);
    EXPECT_EQ(a[i].measure, b[i].measure);
    EXPECT_EQ(a[i].seeded, b[i].seeded);
    EXPECT_EQ(a[i].seed, b[i].seed);
    EXPECT_EQ(a[i].draws, b[i].draws);
    EXPECT_EQ(a[i].intRand1, b[i].intRand1);
    EXPECT_EQ(a[i].intRand2, b[i].intRand2);
    EXPECT_EQ(a[i].variation, b[i].variation);
    EXPECT_EQ(a[i].slots, b[i].slots);
    EXPECT_EQ(a[i].primary, b[i].primary);
    EXPECT_EQ(a[i].secondary, b[i].secondary);
    EXPECT_EQ(a[i].wraps, b[i].wraps);
    EXPECT_EQ(a[i].clips, b[i].clips);
  }
}

// The same trace, and with the hits left uncut every frame the limiter
// leaves alone is the exact frame at the fixed gain, kLatency frames later;
// the only others are where the exact mix itself clipped or wrapped. With
// the fades the trace stays the same and the sound changes.
TEST(CleanMode, KeepsTheTraceAndEveryFrameTheLimiterLeavesAlone) {
  struct Case {
    const Edition& edition;
    int32_t start;
  };
  const Case cases[] = {{currentEdition(), 10},
                        {currentEdition(), 300},
                        {currentEdition(), 5000},
                        {classicEdition(), 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.edition.programName << " from " << c.start);
    const Take exact = take(c.edition, c.start, 6, false, false);
    const Take clean = take(c.edition, c.start, 6, true, false);
    const Take faded = take(c.edition, c.start, 6, true, true);
    expectSameTraces(exact.traces, clean.traces);
    expectSameTraces(exact.traces, faded.traces);
    EXPECT_NE(clean.words, faded.words);
    ASSERT_EQ(exact.words.size(), clean.words.size());
    size_t checked = 0;
    for (size_t f = kLatency; f < clean.reduction.size(); ++f) {
      if (clean.reduction[f] != 0) continue;
      for (size_t w = 2 * f; w < 2 * f + 2; ++w) {
        const int16_t before = exact.words[w - 2 * kLatency];
        if (before == INT16_MAX || before == INT16_MIN) continue;
        ASSERT_EQ(clean.words[w], std::lround(before * CleanMix::kBroadcastGain)) << "word " << w;
        ++checked;
      }
    }
    EXPECT_GT(checked, exact.words.size() / 2);
  }
}

// Stations that began 16 measures apart send the same clean frames once the
// limiter has forgotten where each began.
TEST(CleanMode, StartsSixteenMeasuresApartAgreeAfterTheWarmUp) {
  const uint32_t measureWords = kMeasureBytes / 2;
  const Take early = take(currentEdition(), 100, 24, true, true);
  const Take late = take(currentEdition(), 116, 8, true, true);
  const Take earlyExact = take(currentEdition(), 100, 24, false, false);
  const Take lateExact = take(currentEdition(), 116, 8, false, false);
  const size_t shift = 16 * size_t{measureWords};
  // The layers of the later start fade in over its first measures; where
  // the exact sound of the two agrees from on, the clean one agrees within
  // the limiter's memory.
  size_t exactFrom = lateExact.words.size();
  while (exactFrom > 0 && lateExact.words[exactFrom - 1] == earlyExact.words[shift + exactFrom - 1])
    --exactFrom;
  ASSERT_LT(exactFrom, 5 * size_t{measureWords});
  const size_t cleanFrom = exactFrom + 2 * size_t{TruePeakLimiter::kMemoryFrames};
  ASSERT_EQ(late.words.size(), lateExact.words.size());
  for (size_t w = cleanFrom; w < late.words.size(); ++w) {
    ASSERT_EQ(late.words[w], early.words[shift + w]) << "word " << w;
  }
}

}  // namespace
}  // namespace quorvane
