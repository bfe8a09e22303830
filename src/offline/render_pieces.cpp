#include "offline/render_pieces.h"

#include <algorithm>

#include "score/audio_format.h"

namespace quorvane {

namespace {
constexpr uint32_t kExactWarmUp = 4;
constexpr uint32_t kCleanWarmUp = kExactWarmUp + 3 + 1;
}  // namespace

std::optional<uint32_t> pieceWarmUp(const EditionRules& rules, bool clean) {
  if (rules.start != SongStart::kSeedFirst) return std::nullopt;
  return clean ? kCleanWarmUp : kExactWarmUp;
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
