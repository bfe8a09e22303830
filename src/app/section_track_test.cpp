/*
 * Checks the track arithmetic mostly in track 140, which holds measures 4480 to 4511, and at both
 * ends of the 32-bit measure range.
 */
#include "app/section_track.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

TEST(SectionTrack, APlaceIsTheTimeSinceTheSectionStarted) {
  EXPECT_EQ(trackOf(4500), 140u);
  EXPECT_EQ(placeInTrack(4480, 0), 0);
  EXPECT_EQ(placeInTrack(4500, 1'500'000), 20 * kMeasureMicroseconds + 1'500'000);
  EXPECT_EQ(placeInTrack(4511, 3'999'999), kTrackMicroseconds - 1);
}

TEST(SectionTrack, SeeksLandInTheMeasureThatHoldsTheTarget) {
  constexpr int64_t s = 1'000'000;
  // Measure 4481 at 4 s, moved by -24 s, aims 20 s before measure 4480: five measures back, 4475.
  // From measure 4294967295, 124 s plus 4 s is 32 measures past 4294967264, which wraps to 0.
  const struct {
    const char* name;
    uint32_t measure;
    int64_t place;
    int64_t offset;
    uint32_t expected;
  } cases[] = {
      {"on by 8 s", 4500, 80 * s, 8 * s, 4502},
      {"back within the measure", 4500, 81 * s, -1 * s, 4500},
      {"back into the measure before", 4500, 80 * s, -1, 4499},
      {"past the end: the next section", 4510, 120 * s, 20 * s, 4515},
      {"before the start: the section before", 4481, 4 * s, -24 * s, 4475},
      {"before the song's start: its end", 1, 4 * s, -8 * s, 4294967295u},
      {"past the song's end: its start", 4294967295u, 124 * s, 4 * s, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(measureForSeek(c.measure, c.place, c.offset), c.expected) << c.name;
  }
}

TEST(SectionTrack, APositionSetLandsInTheSectionOrNowhere) {
  EXPECT_EQ(measureForPlace(4500, 60'000'000), 4495u) << "the section's 16th measure holds 60 s";
  // The measure passed in only selects the track, so place 0 gives the track's first measure, not
  // 4500.
  EXPECT_EQ(measureForPlace(4500, 0), 4480u);
  EXPECT_EQ(measureForPlace(4500, kTrackMicroseconds - 1), 4511u);
  EXPECT_EQ(measureForPlace(4500, kTrackMicroseconds), std::nullopt);
  EXPECT_EQ(measureForPlace(4500, -1), std::nullopt);
}

}  // namespace
}  // namespace quorvane
