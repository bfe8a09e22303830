#pragma once
#include <cstdint>

#include "audio/play_state.h"

namespace quorvane {

struct LoopMix;

// Where the callback reads the measure playing from.
enum class DeviceSource {
  kPreparedHalf,  // the current edition: see preparedHalf
  kWholeBuffer,   // the first edition: see wholeBuffer
};

// The current edition: measure M plays half (M + 1) mod 2 of a two-measure
// buffer once its work has finished, and silence during a replay or after a
// dropout, never a torn half.
// Audio thread.
const uint8_t* preparedHalf(const PlayState& play, uint32_t measure) noexcept;
// The first edition: the one measure of the buffer, whatever state it is in.
// Audio thread.
const uint8_t* wholeBuffer(const PlayState& play, uint32_t measure) noexcept;

// Scales the signed 16-bit frames of `bytes` by a gain in 1/65536ths that
// moves in a straight line from `from` (the first frame) towards `to`, which
// the next call starts from, rounded down: a change of volume or a fade has
// no step. At a steady gain of 0.5 the samples are halved; at kUnityGain
// nothing changes.
// Audio thread.
void applyGain(uint8_t* bytes, uint32_t length, uint32_t from, uint32_t to) noexcept;

// The device callback of both editions: copies the measure playing from
// `source` to the device, counts a measure that ends before its successor was
// prepared as a dropout, and advances the song position at every measure end.
// With `mixAtMeasureEnd` given (the first edition) the callback mixes it into
// the play buffer as a measure ends, before the position moves on; SDL holds
// the audio lock while the callback runs, which keeps the slots still.
// Last, every sample is scaled from the gain of the call before to play.gain
// (see applyGain).
// Audio thread.
void fillStream(PlayState& play, DeviceSource source, LoopMix* mixAtMeasureEnd, uint8_t* stream,
                int len) noexcept;

}  // namespace quorvane
