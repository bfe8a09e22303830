#pragma once
#include <cstdint>

#include "platform/simd_level.h"

namespace quorvane {

// Four-pass cross-channel echo in place over `size` bytes of stereo words.
// Returns how many accumulated words wrapped around (see reverbEchoPasses).
// Any thread.
uint32_t reverb(uint16_t* samples, uint32_t size);

// The four echo passes over an accumulation buffer of `words` interleaved
// words, in place. Words add as unsigned 16-bit numbers and keep only their
// low 16 bits. A word counts as wrapped when the sum it stores is not the sum
// of its terms taken as signed samples (the two words as signed, the decay
// term as it is), that is when that signed sum lies outside -32768..32767 and
// so comes out with the opposite sign instead of clipping. A word written in
// several passes counts once for each pass in which it wrapped. Returns the
// number of such writes.
// Any thread.
uint32_t reverbEchoPasses(uint16_t* accumulation, uint32_t words);

// The same on a given instruction set, which must be supported here.
// Any thread.
uint32_t reverbEchoPasses(SimdLevel level, uint16_t* accumulation, uint32_t words);

}  // namespace quorvane
