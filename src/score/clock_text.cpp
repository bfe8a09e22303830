/*
 * Formats a song position as hours, minutes and seconds.
 */
#include "score/clock_text.h"

#include <cstdio>

#include "score/audio_format.h"

namespace quorvane {

std::string clockText(uint32_t totalMeasure, uint32_t loopPos) {
  // Wraps like the song position itself.
  const uint32_t seconds = kSecondsPerMeasure * totalMeasure;
  char text[64];
  // A measure starts by second 56 and its bytes add at most 3, so nothing carries.
  std::snprintf(text, sizeof text, "%4.4uh %2.2um %2.2us    ", seconds / 3600, (seconds / 60) % 60,
                seconds % 60 + loopPos / kBytesPerSecond);
  return text;
}

}  // namespace quorvane
