/*
 * Converts between measure numbers and places in a track by integer arithmetic, without state.
 * measureForPlace checks the range, then leaves the division to measureForSeek, which accepts
 * places outside the track.
 */
#include "app/section_track.h"

#include "score/audio_format.h"

namespace quorvane {

static_assert(kTrackMicroseconds == int64_t{kMeasuresPerSection} * kSecondsPerMeasure * 1'000'000);

uint32_t trackOf(uint32_t measure) {
  return measure / kMeasuresPerSection;
}

int64_t placeInTrack(uint32_t measure, int64_t intoMeasure) {
  return int64_t{measure % kMeasuresPerSection} * kMeasureMicroseconds + intoMeasure;
}

uint32_t measureForSeek(uint32_t measure, int64_t place, int64_t offset) {
  const int64_t target = place + offset;
  // Rounded down, also before the track's start.
  int64_t measures = target / kMeasureMicroseconds;
  // Division truncates toward zero: a target of -1 gives 0, and the negative remainder corrects it
  // to -1.
  if (target % kMeasureMicroseconds < 0) --measures;
  const uint32_t first = trackOf(measure) * kMeasuresPerSection;
  return first + static_cast<uint32_t>(static_cast<uint64_t>(measures));
}

std::optional<uint32_t> measureForPlace(uint32_t measure, int64_t place) {
  if (place < 0 || place >= kTrackMicroseconds) return std::nullopt;
  return measureForSeek(measure, 0, place);
}

}  // namespace quorvane
