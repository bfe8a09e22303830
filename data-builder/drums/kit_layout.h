#pragma once
#include <span>

#include "common/file_plan.h"
#include "score/audio_format.h"
#include "score/drum_kit_tables.h"
#include "score/song_random.h"
#include "score/step_grid.h"

namespace quorvane::data {

// Which cells of the drum kit the drum voices read, by kind of sound.
inline std::span<const int> kickCells() {
  return kickList;
}
inline std::span<const int> snareCells() {
  return snareList;
}
inline std::span<const int> hiHatCells() {
  return ohhList;
}
inline std::span<const int> accentCells() {
  return accentList;
}
inline std::span<const int> rideCells() {
  return rideList;
}

inline constexpr unsigned kLongestHitBytes = kShortestRandomHit + SongRandom::kMax;
inline constexpr unsigned kLastScrapStart = kScrapStart + kScrapStride * SongRandom::kMax;

// The stretch that the accent and hi-hat voices read at free positions.
inline constexpr int kScrapFirstCell = kScrapStart / kDrumCellBytes;
inline constexpr int kScrapEndCell = (kLastScrapStart + kLongestHitBytes) / kDrumCellBytes + 1;

// A start is used as it is only when two measures follow it; the first
// edition wants them within the first half of the kit.
inline constexpr unsigned kTwoMeasureBytes = 2 * kMeasureBytes;
inline constexpr int kKitCells =
    (2 * (kLastScrapStart + kTwoMeasureBytes) + kDrumCellBytes - 1) / kDrumCellBytes;

}  // namespace quorvane::data
