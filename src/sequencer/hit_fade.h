#pragma once
#include <cstdint>

#include "score/audio_format.h"

namespace quorvane {

// The clean mode's edges: every hit starts and ends inside sounding material,
// and a hard cut there is heard as a tick. A raised-cosine ramp of this many
// frames (10 ms) takes the hit in and out instead; it left fewer ticks than
// 3 ms from every start measured (scripts/sound/measure_clean.sh).
inline constexpr uint32_t kHitFadeFrames = kSampleRate / 100;

// Weight of frame `k` of a ramp, from just above 0 (k = 0) to just under 1
// (k = kHitFadeFrames - 1), in 1/32768ths.
int32_t hitFadeWeight(uint32_t k);

// Which ends of a hit cut into sounding material.
struct HitEdges {
  bool in;
  bool out;
};

// Whether the material sounds just outside a hit of `len` bytes read from
// byte `from` of `materialLen` bytes: over the kHitFadeFrames frames before
// its start and after its end, any word above the quietest audible level. A
// drum cell that starts from silence keeps its attack; a hit read from the
// middle of a held chord does not.
HitEdges soundingEdges(const uint8_t* material, uint64_t materialLen, uint64_t from, uint32_t len);

// mixAudio of a hit of `len` bytes at `volume`, its first and last
// kHitFadeFrames frames ramped where `edges` says (both ramps where they
// overlap); the words between them are mixed exactly as mixAudio mixes them.
void mixFadedHit(uint8_t* dst, const uint8_t* src, uint32_t len, int volume, HitEdges edges);

// Ramps `measure` down to the byte `seam` and up again after it: where a fill
// copies material next to other material, the join is a cut too. The ramps
// stay inside the measure's `measureBytes`.
void fadeSeam(uint8_t* measure, uint32_t measureBytes, uint32_t seam);

}  // namespace quorvane
