#pragma once
#include <cstdint>

namespace quorvane {

// The clean mode's edges: every hit starts and ends inside sounding material,
// and a hard cut there is heard as a tick. A raised-cosine ramp of this many
// frames (3 ms) takes the hit in and out instead.
inline constexpr uint32_t kHitFadeFrames = 132;

// Weight of frame `k` of a ramp, from just above 0 (k = 0) to just under 1
// (k = kHitFadeFrames - 1), in 1/32768ths.
int32_t hitFadeWeight(uint32_t k);

// mixAudio of a hit of `len` bytes at `volume`, its first and last
// kHitFadeFrames frames ramped (both ramps where they overlap); the words
// between them are mixed exactly as mixAudio mixes them.
void mixFadedHit(uint8_t* dst, const uint8_t* src, uint32_t len, int volume);

// Ramps `measure` down to the byte `seam` and up again after it: where a fill
// copies material next to other material, the join is a cut too. The ramps
// stay inside the measure's `measureBytes`.
void fadeSeam(uint8_t* measure, uint32_t measureBytes, uint32_t seam);

}  // namespace quorvane
