#pragma once
#include <cstdint>

#include "score/audio_format.h"

namespace quorvane {

// Hits of random length last kShortestRandomHit bytes and a draw more.
inline constexpr uint32_t kShortestRandomHit = 5000;

// Byte where step s starts in a measure: odd steps swing a third of a step late.
constexpr uint32_t stepStart(int s) {
  return static_cast<uint32_t>(s) * kStepBytes + ((s & 1) != 0 ? kSwingBytes : 0);
}

}  // namespace quorvane
