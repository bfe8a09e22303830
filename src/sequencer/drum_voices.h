#pragma once
#include <cstdint>

#include "sequencer/sequencer_context.h"

namespace quorvane {

// The drum layers, each read from the drum kit. Every call makes a fixed
// number of draws whatever branch it takes: kick 17 (16 without extraHit),
// snare 34, hi-hat 35, accent 21. Snare and hi-hat render a quieter ghost
// pattern (recorded in the scratch slot's row) and mix it into their measure
// before it is published; the scratch slot itself stays empty.
void buildKick(const SequencerContext& context, int slot, int kickIndex, uint32_t stepMask,
               bool extraHit);
void buildSnare(const SequencerContext& context, int slot);
void buildOffHH(const SequencerContext& context, int slot, int lengthUnits);
void buildAccent(const SequencerContext& context, int slot, int lengthUnits);

// The kick's extra hit for draw r: an odd step for r mod 32 below 16, an
// off-beat eighth for 16 to 23, nothing for 24 to 31.
uint32_t withExtraHit(uint32_t stepMask, int r);

}  // namespace quorvane
