// The clean mode against the exact one, played offline on the test data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "audio/clean_mix.h"
#include "audio/edge_fade.h"
#include "audio/edge_log.h"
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

Take take(const Edition& edition, int32_t start, uint32_t measures, bool clean, bool fades,
          std::vector<HeardEdge>* edges = nullptr) {
  SongRig rig(start, start, edition, songDataDirectory());
  if (edges != nullptr) {
    rig.engine.mixer().logEdges(
        std::make_unique<EdgeLog>([edges](const HeardEdge& e) { edges->push_back(e); }, 0, 1.0));
  }
  if (clean) {
    rig.engine.mixer().makeClean();
    rig.engine.mixer().clean()->fadeHits = fades;
    rig.engine.mixer().clean()->signedDecay = fades;
    rig.engine.mixer().clean()->levelled = fades;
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

// The same trace, and with the repairs off (hits left uncut, the exact decay
// term) every frame the limiter leaves alone is the exact frame at the fixed
// gain, kLatency frames later; the only others are where the exact mix itself
// clipped or wrapped. With the repairs the trace stays the same and the sound
// changes.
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
// leveller's memory holds only measures both mixed alike and the limiter has
// forgotten where each began: within eight measures.
TEST(CleanMode, StartsSixteenMeasuresApartAgreeAfterTheWarmUp) {
  const uint32_t measureWords = kMeasureBytes / 2;
  const Take early = take(currentEdition(), 100, 28, true, true);
  const Take late = take(currentEdition(), 116, 12, true, true);
  const Take earlyExact = take(currentEdition(), 100, 28, false, false);
  const Take lateExact = take(currentEdition(), 116, 12, false, false);
  const size_t shift = 16 * size_t{measureWords};
  // The words from which on two takes agree to their end.
  auto agreeFrom = [&](const Take& a, const Take& b) {
    size_t from = b.words.size();
    while (from > 0 && b.words[from - 1] == a.words[shift + from - 1]) --from;
    return from;
  };
  // The layers of the later start fade in over its first measures; from the
  // first measure whose exact sound agrees whole, the leveller's memory
  // fills with the same measures, and the limiter follows.
  const size_t exactFrom = agreeFrom(earlyExact, lateExact);
  ASSERT_LT(exactFrom, 5 * size_t{measureWords});
  const size_t firstSameMeasure = (exactFrom + measureWords - 1) / measureWords;
  const size_t cleanFrom = (firstSameMeasure + Leveller::kMemoryMeasures) * measureWords +
                           2 * size_t{TruePeakLimiter::kMemoryFrames};
  ASSERT_EQ(late.words.size(), lateExact.words.size());
  const size_t agreed = agreeFrom(early, late);
  EXPECT_LE(agreed, cleanFrom);
  EXPECT_LE(agreed, 8 * size_t{measureWords});
}

// Logging every edge changes no byte of either sound. The log comes in the
// order the frames play, holds the sequencer's and the mixdown's kinds, and
// the clean mode ramps every edge that the exact mode cuts.
TEST(CleanMode, TheEdgeLogChangesNoByte) {
  for (const bool clean : {false, true}) {
    SCOPED_TRACE(clean ? "clean" : "exact");
    std::vector<HeardEdge> edges;
    const Take logged = take(currentEdition(), 300, 6, clean, true, &edges);
    const Take plain = take(currentEdition(), 300, 6, clean, true);
    EXPECT_EQ(logged.words, plain.words);
    ASSERT_FALSE(edges.empty());
    std::set<EdgeKind> kinds;
    for (size_t i = 0; i < edges.size(); ++i) {
      kinds.insert(edges[i].kind);
      if (i > 0) {
        ASSERT_GE(edges[i].frame, edges[i - 1].frame);
      }
      ASSERT_LT(edges[i].frame, logged.words.size() / 2);
      if (edges[i].kind != EdgeKind::kGainStep) {
        EXPECT_EQ(edges[i].rampFrames, clean ? kEdgeFadeFrames : 0) << edgeKindName(edges[i].kind);
      }
    }
    for (const EdgeKind kind : {EdgeKind::kHitStart, EdgeKind::kHitEnd, EdgeKind::kEchoEnd,
                                EdgeKind::kReverbReset, EdgeKind::kGainStep}) {
      EXPECT_EQ(kinds.count(kind), 1u) << edgeKindName(kind);
    }
  }
}

}  // namespace
}  // namespace quorvane
