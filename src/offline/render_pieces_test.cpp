#include "offline/render_pieces.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "testing/classic_fixture.h"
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

// `count` measures traced, the last `after` left out.
std::vector<std::string> lastTraced(const Take& take, uint32_t count, uint32_t after = 0) {
  std::vector<std::string> texts;
  const auto end = take.traced.end() - after;
  for (auto t = end - count; t != end; ++t) texts.push_back(traceText(*t));
  return texts;
}

Take take(const Edition& edition, int32_t start, uint32_t measures, bool clean) {
  const std::string& directory =
      &edition == &classicEdition() ? classicDataDirectory() : songDataDirectory();
  SongRig rig(start, start, edition, directory);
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
// and so is its trace: the piece after the cut, started its warm-up early,
// plays and traces what a render started long before plays from the cut on.
// The first edition's worst starts are those whose replay's second hand-off
// falls a group before the next of a section's draws (a start eight measures
// into a half section, cut at 1009 and 1025).
TEST(RenderPieces, JoinedPiecesAreTheContinuousRender) {
  constexpr uint32_t kLongBefore = 960;
  constexpr uint32_t kWhole = 200;
  constexpr uint32_t kAfter = 8;
  for (const Edition* edition : {&currentEdition(), &classicEdition()}) {
    for (const bool clean : {false, true}) {
      const uint32_t warmUp = pieceWarmUp(*edition, clean);
      ASSERT_GT(warmUp, 0u);
      const Take whole = take(*edition, kLongBefore, kWhole, clean);
      // Where a variation falls depends on the generator: found from the render.
      uint32_t variation = 0;
      for (uint32_t m : whole.varied) {
        if (m > 1040 && m + kAfter < kLongBefore + kWhole && m % kMeasuresPerGroup != 0 &&
            (m + 1) % kMeasuresPerSection != 0) {
          variation = m;
        }
      }
      ASSERT_NE(variation, 0u);
      // A section's first measure, the variation before it, a group's first
      // measure, inside a group, right after a break variation and on it.
      const uint32_t cuts[] = {1024, 1023, 1016, 1013, 1009, 1025, variation + 1, variation};
      for (const uint32_t cut : cuts) {
        SCOPED_TRACE(testing::Message() << edition->programName << (clean ? ", clean" : ", exact")
                                        << ", cut at " << cut);
        const Take piece =
            take(*edition, static_cast<int32_t>(cut - warmUp), warmUp + kAfter, clean);
        const std::vector<uint8_t> kept(piece.bytes.begin() + uint64_t{warmUp} * kMeasureBytes,
                                        piece.bytes.end());
        const auto from = whole.bytes.begin() + uint64_t{cut - kLongBefore} * kMeasureBytes;
        const std::vector<uint8_t> wanted(from, from + uint64_t{kAfter} * kMeasureBytes);
        ASSERT_EQ(kept.size(), wanted.size());
        size_t first = 0;
        while (first < kept.size() && kept[first] == wanted[first]) ++first;
        EXPECT_EQ(first, kept.size())
            << "first difference in measure " << cut + first / kMeasureBytes;
        EXPECT_EQ(lastTraced(piece, kAfter),
                  lastTraced(whole, kAfter, kLongBefore + kWhole - (cut + kAfter)));
      }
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
