#pragma once
#include <chrono>
#include <cstdint>

#include "score/audio_format.h"

namespace quorvane::radio {

// The live song: measure 1 began at 2026-03-14 01:59:26 UTC (pi's 3.14 and
// 1:59:26), and a measure follows every four seconds since, so every station
// whose clock is right plays the same measure at the same moment.
inline constexpr int64_t kLiveEpochUnixSeconds = 1773453566;

using WallClock = std::chrono::system_clock;

// A place in the song: a measure and the frame within it (0 to 176399).
struct SongPlace {
  int64_t measure = 1;
  int64_t frame = 0;
};

// The place that plays at `when` (measures before 1 before the epoch).
SongPlace livePlace(WallClock::time_point when);

// When frame `frames` counted from `origin` is due: the first nanosecond at
// or after it, so framesBetween gives `frames` back.
WallClock::time_point frameTime(WallClock::time_point origin, int64_t frames);

// Whole frames from `origin` to `when` (rounded down; negative before it).
int64_t framesBetween(WallClock::time_point origin, WallClock::time_point when);

// The moment measure `measure` begins.
WallClock::time_point measureStart(int64_t measure);

}  // namespace quorvane::radio
