/*
 * Turns wall-clock time into a measure and frame of the live song and back, by counting frames
 * from an origin. livePlace and measureStart use the epoch as that origin and leave the rounding
 * to framesBetween and frameTime.
 */
#include "clock/live_clock.h"

#include "score/audio_format.h"

namespace quorvane::radio {

namespace {

using std::chrono::nanoseconds;
using std::chrono::seconds;

const WallClock::time_point kEpoch{seconds(kLiveEpochUnixSeconds)};

// Floor division, so that a time before the epoch falls in the measure before.
int64_t floorDivide(int64_t value, int64_t divisor) {
  const int64_t quotient = value / divisor;
  return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

}  // namespace

WallClock::time_point frameTime(WallClock::time_point origin, int64_t frames) {
  // Whole seconds are split off first, since frames * 1'000'000'000 would overflow 64 bits after
  // about 58 hours of sound.
  const int64_t whole = floorDivide(frames, kSampleRate);
  const int64_t rest = frames - whole * kSampleRate;
  // Rounded up: frame 1 falls at 22676 ns, which counts back as 1, while 22675 ns would count as
  // 0.
  return origin +
         std::chrono::duration_cast<WallClock::duration>(
             seconds(whole) + nanoseconds((rest * 1'000'000'000 + kSampleRate - 1) / kSampleRate));
}

int64_t framesBetween(WallClock::time_point origin, WallClock::time_point when) {
  const int64_t elapsed = std::chrono::duration_cast<nanoseconds>(when - origin).count();
  const int64_t whole = floorDivide(elapsed, 1'000'000'000);
  const int64_t rest = elapsed - whole * 1'000'000'000;
  return whole * kSampleRate + rest * kSampleRate / 1'000'000'000;
}

SongPlace livePlace(WallClock::time_point when) {
  const int64_t frames = framesBetween(kEpoch, when);
  // One millisecond before the epoch is frame -45, so measures is -1 and the place is measure 0,
  // frame 176355.
  const int64_t measures = floorDivide(frames, kFramesPerMeasure);
  return {measures + 1, frames - measures * kFramesPerMeasure};
}

WallClock::time_point measureStart(int64_t measure) {
  return frameTime(kEpoch, (measure - 1) * kFramesPerMeasure);
}

}  // namespace quorvane::radio
