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

// One layer's measure: the material, where its hits fall and how they
// sound, and the slot it goes to at which entry level.
struct SequenceRequest {
  const uint8_t* sample = nullptr;
  uint32_t sampleLen = 0;
  uint32_t stepMask = 0;
  uint32_t sampleOffset = 0;
  uint32_t stepLen = 0;
  uint32_t stepAdvance = 0;
  bool echo = false;
  int slot = 0;
  int volume = 0;
  bool randomLen = false;
  int repeatMode = kNoRepeat;
  int mixLevel = 0;  // the slot's level when the measure is published
};

// Renders one measure of `request.sample` into `request.slot` as hits on the
// steps of `stepMask`. Always draws 16 values first, whatever the request.
// Material shorter than the edition's minimum leaves the slot empty (no
// buffer), and so does a measure buffer that cannot be allocated; the
// pattern row is written in every case. The finished measure is published
// under the audio lock.
void BuildSequence(const SequencerContext& context, const SequenceRequest& request);

// A layer's measure before it is published: `heard` as the slot's buffer,
// and `ramped`, its ramped twin, where the context asks for both (see
// SequencerContext::alsoRamped). Both null when the slot is to stay empty.
struct LayerMeasure {
  uint8_t* heard = nullptr;
  uint8_t* ramped = nullptr;
};

// BuildSequence in two halves, for a caller that finishes the measure itself
// before it is heard. renderSequence makes the draws, writes the pattern row
// and renders into buffers of its own; nothing is published and the
// request's mixLevel is not read. installMeasure publishes such a measure
// (or an empty one) as the slot's under the audio lock, with its mixLevel,
// and frees the one it replaces.
LayerMeasure renderSequence(const SequencerContext& context, const SequenceRequest& request);
void installMeasure(const SequencerContext& context, int slot, LayerMeasure measure, int mixLevel);

// Moves an offset back until two measures of material follow it inside the
// first `materialLen` bytes. Settles for every offset once materialLen is at
// least three measures.
uint32_t normaliseOffset(uint32_t sampleOffset, uint32_t materialLen);

// Frees a slot's measure under the audio lock; the slot is empty afterwards.
void releaseSlot(const SequencerContext& context, int slot);

}  // namespace quorvane
