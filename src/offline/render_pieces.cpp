#include "offline/render_pieces.h"

#include <algorithm>

#include "score/audio_format.h"

namespace quorvane {

namespace {
constexpr uint32_t kExactWarmUp = 4;
// The leveller's memory of three measures and one for the limiter's look-ahead.
constexpr uint32_t kCleanExtra = 3 + 1;

// Where the warm-up draws come first, the replay's first hand-off seeds the
// generator from the start's own digits, so it is the continuous song's from
// the second on: at most two groups less a measure into the replay, on a
// group's first measure. What a section draws and builds once at its start
// (the secondary layers' draws) and at its middle (the middle's drums) is
// built anew from there at most three groups later (the start's and the
// middle's draws come a half section apart, and the hand-off is on a
// group's first measure), and heard a measure after it is built, as the
// callback mixes a measure ahead. The warm-up is what of that reaches past
// the replay.
uint32_t warmUpFirstWarmUp(const EditionRules& rules) {
  const auto replayed = static_cast<uint32_t>(rules.rewindMeasures - 1);
  const uint32_t settled = (2 * kMeasuresPerGroup - 1) + 3 * kMeasuresPerGroup + 1;
  return settled > replayed ? settled - replayed : 0;
}
}  // namespace

uint32_t pieceWarmUp(const EditionRules& rules, bool clean) {
  const uint32_t exact =
      rules.start == SongStart::kSeedFirst ? kExactWarmUp : warmUpFirstWarmUp(rules);
  return clean ? exact + kCleanExtra : exact;
}

std::vector<RenderPiece> renderPieces(int32_t start, uint32_t measures, uint32_t warmUp,
                                      unsigned jobs, bool warmTheFirst) {
  const uint32_t count =
      std::max<uint32_t>(1, std::min<uint32_t>(std::max(jobs, 1u), measures / kShortestPiece));
  std::vector<RenderPiece> pieces;
  for (uint32_t k = 0; k < count; ++k) {
    const auto begin = static_cast<uint32_t>(uint64_t{measures} * k / count);
    const auto end = static_cast<uint32_t>(uint64_t{measures} * (k + 1) / count);
    RenderPiece piece;
    piece.warmUp = k == 0 && !warmTheFirst ? 0 : warmUp;
    // Measures wrap at 2^32, as the position files hold them.
    if (piece.warmUp > 0 && static_cast<uint32_t>(start) + begin - piece.warmUp == 0) {
      ++piece.warmUp;
    }
    piece.start = static_cast<int32_t>(static_cast<uint32_t>(start) + begin - piece.warmUp);
    piece.measures = end - begin + piece.warmUp;
    piece.offset = uint64_t{begin} * kMeasureBytes;
    pieces.push_back(piece);
  }
  return pieces;
}

}  // namespace quorvane
