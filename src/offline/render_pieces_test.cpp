#include "offline/render_pieces.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "testing/song_fixture.h"

namespace quorvane {
namespace {

struct Take {
  std::vector<uint8_t> bytes;
  std::vector<uint32_t> varied;      // measures whose mixdown made a break variation
  std::vector<MeasureTrace> traced;  // every measure prepared, the replay's included
};

// A trace's measure as the trace prints it, field by field.
std::string traceText(const MeasureTrace& t) {
  std::string text = testing::PrintToString(std::tuple(t.measure, t.seeded, t.seed, t.draws,
                                                       t.intRand1, t.intRand2, t.variation,
                                                       t.primary, t.secondary, t.wraps, t.clips));
  for (int slot : t.slots) {
    text += ' ';
    text += std::to_string(slot);
  }
  return text;
}

// The last `count` measures traced.
std::vector<std::string> lastTraced(const Take& take, uint32_t count) {
  std::vector<std::string> texts;
  for (auto t = take.traced.end() - count; t != take.traced.end(); ++t) {
    texts.push_back(traceText(*t));
  }
  return texts;
}

Take take(int32_t start, uint32_t measures, bool clean) {
  SongRig rig(start, start);
  if (clean) rig.engine.mixer().makeClean();
  EXPECT_TRUE(rig.start());
  Take out;
  playOffline(
      rig.engine, rig.host, measures,
      [&out](const uint8_t* data, size_t size) {
        out.bytes.insert(out.bytes.end(), data, data + size);
        return true;
      },
      [&out](const MeasureTrace& trace) {
        if (trace.variation != kNoVariation) out.varied.push_back(trace.measure);
        out.traced.push_back(trace);
      });
  return out;
}

// A render cut at `cut` and joined is the continuous render, byte for byte,
// and so is its trace: what comes before the cut is the continuous render's
// own start, so the join holds when the piece after it, started its warm-up
// early, plays and traces what the continuous render does from the cut on.
TEST(RenderPieces, JoinedPiecesAreTheContinuousRender) {
  constexpr uint32_t kBefore = 8;
  constexpr uint32_t kAfter = 8;
  for (const bool clean : {false, true}) {
    const uint32_t warmUp = pieceWarmUp(currentEdition(), clean).value_or(0);
    ASSERT_GT(warmUp, 0u);
    // Where a variation falls depends on the generator: found from a render.
    const Take scan = take(1100, 48, clean);
    uint32_t variation = 0;
    for (uint32_t m : scan.varied) {
      if (m % kMeasuresPerGroup != 0 && (m + 1) % kMeasuresPerSection != 0) variation = m;
    }
    ASSERT_NE(variation, 0u);
    // A section's first measure, the variation before it, a group's first
    // measure, inside a group, right after a break variation and on it.
    const uint32_t cuts[] = {1024, 1023, 1016, 1013, variation + 1, variation};
    for (const uint32_t cut : cuts) {
      SCOPED_TRACE(testing::Message() << (clean ? "clean" : "exact") << ", cut at " << cut);
      const Take whole = take(static_cast<int32_t>(cut - kBefore), kBefore + kAfter, clean);
      const Take piece = take(static_cast<int32_t>(cut - warmUp), warmUp + kAfter, clean);
      const std::vector<uint8_t> kept(piece.bytes.begin() + uint64_t{warmUp} * kMeasureBytes,
                                      piece.bytes.end());
      const std::vector<uint8_t> wanted(whole.bytes.begin() + uint64_t{kBefore} * kMeasureBytes,
                                        whole.bytes.end());
      ASSERT_EQ(kept.size(), wanted.size());
      size_t first = 0;
      while (first < kept.size() && kept[first] == wanted[first]) ++first;
      EXPECT_EQ(first, kept.size())
          << "first difference in measure " << cut + first / kMeasureBytes;
      EXPECT_EQ(lastTraced(piece, kAfter), lastTraced(whole, kAfter));
    }
  }
}

// The plan covers the render once, in order, and never starts a piece at
// measure 0, where the song would wait for a seek.
TEST(RenderPieces, PiecesCoverTheRenderAndAvoidMeasureZero) {
  EXPECT_EQ(renderPieces(1, kShortestPiece * 2 - 1, 4, 8).size(), 1u);
  const std::vector<RenderPiece> pieces = renderPieces(-196, 400, 4, 4);
  ASSERT_EQ(pieces.size(), 4u);
  uint64_t end = 0;
  for (const RenderPiece& p : pieces) {
    EXPECT_EQ(p.offset, end);
    EXPECT_NE(p.start, 0);
    end += uint64_t{p.measures - p.warmUp} * kMeasureBytes;
  }
  EXPECT_EQ(end, 400u * kMeasureBytes);
  // The third begins at measure 4: its warm-up reaches back past measure 0.
  EXPECT_EQ(pieces[2].start, -1);
  EXPECT_EQ(pieces[2].warmUp, 5u);
}

}  // namespace
}  // namespace quorvane
