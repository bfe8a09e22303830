#pragma once
#include <cstdint>
#include <vector>

#include "song/edition_rules.h"

namespace quorvane {

// One piece of a render cut to be played side by side with the others: the
// song started at `start` (as both position files) and played for
// `measures`, of which the first `warmUp` are dropped; what is kept goes
// `offset` bytes into the render.
struct RenderPiece {
  int32_t start = 0;
  uint32_t measures = 0;
  uint32_t warmUp = 0;
  uint64_t offset = 0;
};

// How many measures a later start plays before its sound is the continuous
// render's, bit for bit. Where the generator is seeded from the digits
// before anything draws, a start four measures early has built every layer
// heard after them; where the warm-up draws come first, the replay's first
// hand-off seeds from the start's own digits and the start must reach back
// until what the sections draw once has been drawn anew (render_pieces.cpp).
// The clean mode adds the leveller's memory of three measures and one for
// the limiter's look-ahead.
// Any thread.
uint32_t pieceWarmUp(const EditionRules& rules, bool clean);

// No piece is cut shorter than this, whatever the count asked for: a start
// replays up to 63 measures before it plays, so a shorter piece would spend
// more on its start-up than it saves (the tools' default count keeps pieces
// longer still).
inline constexpr uint32_t kShortestPiece = 64;

// The render of `measures` from `start` cut into at most `jobs` pieces, in
// order, together the whole render: the first starts at `start` with no
// warm-up (unless `warmTheFirst`: the measures continue a render played
// before them), each other `warmUp` measures before where its sound begins
// (one more where that start would be measure 0, where the song waits for a
// seek). A single piece when the render is too short to cut.
// Any thread.
std::vector<RenderPiece> renderPieces(int32_t start, uint32_t measures, uint32_t warmUp,
                                      unsigned jobs, bool warmTheFirst = false);

}  // namespace quorvane
