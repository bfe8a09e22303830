#pragma once
#include <cstdint>

#include "audio/edge_fade.h"

namespace quorvane {

// The clean mode's hits: every hit starts and ends inside sounding material,
// and each end that cuts into sound is ramped (see audio/edge_fade.h).

// Which ends of a hit cut into sounding material.
struct HitEdges {
  bool in;
  bool out;
};

// Whether the material sounds just outside a hit of `len` bytes read from
// byte `from` of `materialLen` bytes: over the kEdgeFadeFrames frames before
// its start and after its end, any word above the quietest audible level. A
// drum cell that starts from silence keeps its attack; a hit read from the
// middle of a held chord does not.
HitEdges soundingEdges(const uint8_t* material, uint64_t materialLen, uint64_t from, uint32_t len);

// mixAudio of a hit of `len` bytes at `volume`, its first and last
// kEdgeFadeFrames frames ramped where `edges` says (both ramps where they
// overlap); the words between them are mixed exactly as mixAudio mixes them.
void mixFadedHit(uint8_t* dst, const uint8_t* src, uint32_t len, int volume, HitEdges edges);

}  // namespace quorvane
