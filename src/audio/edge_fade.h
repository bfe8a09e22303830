#pragma once
#include <cstdint>

#include "score/audio_format.h"

namespace quorvane {

// The clean mode's edges: wherever material starts or stops inside sounding
// material, a hard cut is heard as a tick. A raised-cosine ramp of this many
// frames (10 ms) takes it in and out instead; it left fewer ticks than 3 ms
// from every start measured (scripts/sound/measure_clean.sh). Hits, fills,
// break variations and the reverb all use the same ramp.
inline constexpr uint32_t kEdgeFadeFrames = kSampleRate / 100;

// Weight of frame `k` of a ramp, from just above 0 (k = 0) to just under 1
// (k = kEdgeFadeFrames - 1), in 1/32768ths.
// Any thread.
int32_t edgeFadeWeight(uint32_t k) noexcept;
inline constexpr int32_t kEdgeFadeOne = 32768;

// Ramps `measure` down to the byte `seam` and up again after it: where
// material is copied next to other material, the join is a cut too. The
// ramps stay inside the measure's `measureBytes`. The wide form takes the
// same byte positions of the 16-bit mix on one int32_t a sample.
// Any thread.
void fadeSeam(uint8_t* measure, uint32_t measureBytes, uint32_t seam) noexcept;
void fadeSeam(int32_t* measure, uint32_t measureBytes, uint32_t seam) noexcept;

}  // namespace quorvane
