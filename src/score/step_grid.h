#pragma once
#include <cstdint>

#include "audio/audio_format.h"

namespace quorvane {

// Byte where step s starts in a measure: odd steps swing a third of a step late.
constexpr uint32_t stepStart(int s) {
  return static_cast<uint32_t>(s) * kStepBytes + ((s & 1) != 0 ? kSwingBytes : 0);
}

}  // namespace quorvane
