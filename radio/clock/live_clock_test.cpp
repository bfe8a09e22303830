#include "clock/live_clock.h"

#include <gtest/gtest.h>

namespace quorvane::radio {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

const WallClock::time_point kEpoch{seconds(kLiveEpochUnixSeconds)};

TEST(LiveClock, PlacesAroundTheEpoch) {
  struct Case {
    WallClock::duration sinceEpoch;
    int64_t measure;
    int64_t frame;
  };
  const Case cases[] = {
      {seconds(0), 1, 0},
      {milliseconds(3999), 1, 176355},
      {seconds(4), 2, 0},
      {seconds(4 * 900) + milliseconds(500), 901, 22050},
      {milliseconds(-1), 0, 176355},  // the last frame of the measure before
      {seconds(-4), 0, 0},
      // Far on, yet inside the clock's nanosecond range (to the year 2262).
      {seconds(int64_t{4} * 1000000000), 1000000001, 0},
  };
  for (const Case& c : cases) {
    const SongPlace place = livePlace(kEpoch + c.sinceEpoch);
    EXPECT_EQ(place.measure, c.measure);
    EXPECT_EQ(place.frame, c.frame);
  }
}

TEST(LiveClock, FrameTimesAndFramesAgreeBothWays) {
  const WallClock::time_point origin = measureStart(5942202);
  EXPECT_EQ(origin, kEpoch + seconds(int64_t{4} * 5942201));
  for (const int64_t frames :
       {int64_t{0}, int64_t{1}, int64_t{44099}, int64_t{44100}, int64_t{176399}, int64_t{-1},
        int64_t{-44101}, int64_t{4} * 44100 * 1000000000}) {
    const WallClock::time_point due = frameTime(origin, frames);
    EXPECT_EQ(framesBetween(origin, due), frames) << frames;
    // Due no earlier than the exact instant and less than a nanosecond after.
    EXPECT_EQ(framesBetween(origin, due - std::chrono::nanoseconds(1)), frames - 1) << frames;
  }
}

}  // namespace
}  // namespace quorvane::radio
