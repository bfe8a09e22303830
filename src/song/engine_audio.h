#pragma once
#include <cstdint>

namespace quorvane {

class Engine;

// The device callback with the engine's play state and the edition's step;
// the SDL programs hand it to the device, the offline song calls it in turn
// with the main loop.
// Audio thread.
void feedDevice(Engine& engine, uint8_t* stream, int len);

// The mixdown for the next measure from the engine's slots and its two mix
// values; with a trace set, the mixdown's figures go into it.
// Audio thread in the first edition, main thread in the current one.
void remixLoops(Engine& engine);

// A mixdown that the caller knows will be overwritten before the device can
// play it: only the fades advance, unless a trace wants the mixdown's
// figures or the device runs (then it is made in full).
// Audio thread in the first edition, main thread in the current one.
void remixUnheard(Engine& engine);

}  // namespace quorvane
