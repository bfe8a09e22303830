#pragma once
#include <cstdint>

namespace quorvane {

class Engine;
struct LoopSlots;

// Mixes every live slot into the play buffer for the next measure, with the
// fade-in, a break variation when one is due, and the reverb. The target is
// half totalMeasure mod 2, or the whole buffer when it holds one measure.
// With a trace set it records the variation, the reverb's wraps and the
// output samples at the 16-bit limits.
void remixLoops(Engine& engine);

// Clears `target` (one measure) and mixes the live slots into it in slot
// order, a quarter second at a time; each chunk first raises the slot's
// mixLevel by 2 until it reaches 128.
void mixSlots(LoopSlots& slots, uint8_t* target);

}  // namespace quorvane
