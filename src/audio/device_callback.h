#pragma once
#include <cstdint>

#include "audio/play_state.h"

namespace quorvane {

// The edition's share of the device callback.
struct DeviceStep {
  // Where the measure playing is read from (loopPos 0 of it); null plays silence.
  const uint8_t* (*measureBytes)(const PlayState& play, uint32_t measure);
  // Runs as a measure ends, before the song position moves on; null: nothing.
  void (*atMeasureEnd)(void* context);
};

// The current edition: measure M plays half (M + 1) mod 2 of a two-measure
// buffer once its work has finished, and silence during a replay or after a
// dropout, never a torn half.
// Audio thread.
const uint8_t* preparedHalf(const PlayState& play, uint32_t measure);
// The first edition: the one measure of the buffer, whatever state it is in.
// Audio thread.
const uint8_t* wholeBuffer(const PlayState& play, uint32_t measure);

// The device callback of both editions: copies the measure playing to the
// device, counts a measure that ends before its successor was prepared as a
// dropout, runs the edition's step and advances the song position at every
// measure end. `context` goes to the step.
// Audio thread.
void fillStream(PlayState& play, const DeviceStep& step, void* context, uint8_t* stream, int len);

}  // namespace quorvane
