#pragma once
#include <cstdint>

#include "sequencer/sequencer_context.h"

namespace quorvane {

// Fills applied to a freshly rendered measure.
enum RepeatMode : int {
  kNoRepeat = 0,
  kFirstQuarterFourTimes = 1,
  kSecondHalfTwice = 2,
  kFirstQuarterThreeTimes = 3,
};

// Renders one measure of `sample` into slot `slot` as hits on the steps of
// `stepMask`. Always draws 16 values first, whatever the arguments. Material
// shorter than the edition's minimum leaves the slot empty (no buffer), and so
// does a measure buffer that cannot be allocated; the pattern row is written
// in every case. The finished measure is published under the audio lock.
void BuildSequence(const SequencerContext& context, const uint8_t* sample, uint32_t sampleLen,
                   uint32_t stepMask, uint32_t sampleOffset, uint32_t stepLen, uint32_t stepAdvance,
                   bool echo, int slot, int volume, bool randomLen, int repeatMode, int mixLevel);

// BuildSequence in two halves, for a caller that finishes the measure itself
// before it is heard. renderSequence makes the draws, writes the pattern row
// and renders into a buffer of its own (null when the slot is to stay
// empty); nothing is published. installMeasure publishes such a buffer (or
// null) as the slot's measure under the audio lock, with its mixLevel, and
// frees the one it replaces.
uint8_t* renderSequence(const SequencerContext& context, const uint8_t* sample, uint32_t sampleLen,
                        uint32_t stepMask, uint32_t sampleOffset, uint32_t stepLen,
                        uint32_t stepAdvance, bool echo, int slot, int volume, bool randomLen,
                        int repeatMode);
void installMeasure(const SequencerContext& context, int slot, uint8_t* measure, int mixLevel);

// Moves an offset back until two measures of material follow it inside the
// first `materialLen` bytes. Settles for every offset once materialLen is at
// least three measures.
uint32_t normaliseOffset(uint32_t sampleOffset, uint32_t materialLen);

// Frees a slot's measure under the audio lock; the slot is empty afterwards.
void releaseSlot(const SequencerContext& context, int slot);

}  // namespace quorvane
