#pragma once
#include <cstdint>

#include "audio/loop_slot.h"
#include "audio/play_state.h"
#include "audio/reverb.h"
#include "score/audio_format.h"

namespace quorvane {

// What a mixdown did, for traces: its break variation (kNoVariation for
// none), the reverb's words that wrapped around and the output samples at
// the 16-bit limits.
struct MixdownReport {
  int variation;
  uint32_t wraps;
  uint32_t clips;
};

// What the mixdown of the next measure reads and keeps besides the play
// buffer: the loop slots, the two mix values, the reverb's scratch, and where
// its figures go while a trace is being taken (null: nowhere). Made on the
// main thread, so the audio thread never allocates. The main thread changes
// it under the audio lock; the first edition's callback mixes from it at
// every measure end.
struct LoopMix {
  LoopSlots slots;
  int intRand1 = 0;
  int intRand2 = 0;
  MixdownReport* report = nullptr;
  ReverbScratch reverbScratch{kMeasureBytes};  // a measure at a time
};

// Mixes every live slot into the play buffer for the next measure, with the
// fade-in, a break variation when intRand1 and intRand2 make one due, and
// the reverb; in the clean mode also into the same half of the wide buffer,
// without clipping. The target is half totalMeasure mod 2, or the whole buffer
// when it holds one measure. With a report set it is filled in.
// Audio thread in the first edition, main thread in the current one.
void remixLoops(PlayState& play, LoopMix& mix) noexcept;

// Clears `target` (one measure) and mixes the live slots into it in slot
// order, a quarter second at a time; each chunk first raises the slot's
// mixLevel by 2 until it reaches 128.
// Audio thread in the first edition, main thread in the current one.
void mixSlots(LoopSlots& slots, uint8_t* target) noexcept;

// Sums the live slots into `target` (one measure, an int32_t a sample) as
// mixSlots mixes them, with the same fade level at every chunk, but without
// clipping, from each slot's ramped measure where it has one, and leaving
// the slots as they are.
void mixSlotsWide(const LoopSlots& slots, int32_t* target);

// What mixSlots leaves behind for later measures, without the mix: every
// live slot's mixLevel raised as its chunks would raise it. The reverb keeps
// nothing between measures, so this is all a mixdown nobody hears must do.
// Audio thread in the first edition, main thread in the current one.
void advanceFades(LoopSlots& slots) noexcept;

}  // namespace quorvane
