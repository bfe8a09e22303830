#pragma once
#include <cstdint>
#include <optional>

namespace quorvane {

// The song as the media player's tracks: a track is a section of 32
// measures, 128 seconds, and a place in it is microseconds from its start.
// Pure values.

inline constexpr int64_t kMeasureMicroseconds = 4'000'000;
inline constexpr int64_t kTrackMicroseconds = 32 * kMeasureMicroseconds;

uint32_t trackOf(uint32_t measure);
// `intoMeasure`: microseconds of the measure played.
int64_t placeInTrack(uint32_t measure, int64_t intoMeasure);

// Seek: the measure that holds the place `offset` microseconds from `place`
// in the track of `measure`. A place before the track's start or past its
// end lies in the tracks before or after, as the song runs on; the measures
// wrap at 2^32.
uint32_t measureForSeek(uint32_t measure, int64_t place, int64_t offset);
// SetPosition: the measure of the track of `measure` that holds `place`, or
// nothing for a place outside the track, which the protocol ignores.
std::optional<uint32_t> measureForPlace(uint32_t measure, int64_t place);

}  // namespace quorvane
