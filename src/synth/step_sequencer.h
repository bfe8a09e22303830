#pragma once
#include <cstdint>

namespace quorvane {

class Engine;

// Fills applied to a freshly rendered measure.
enum RepeatMode : int {
  kNoRepeat = 0,
  kFirstQuarterFourTimes = 1,
  kSecondHalfTwice = 2,
  kFirstQuarterThreeTimes = 3,
};

// Renders one measure of `sample` into slot `slot` as hits on the steps of
// `stepMask`. Always draws 16 values first, whatever the arguments.
void BuildSequence(Engine& engine, const uint8_t* sample, uint32_t sampleLen, uint32_t stepMask,
                   uint32_t sampleOffset, uint32_t stepLen, uint32_t stepAdvance, bool echo,
                   int slot, int volume, bool randomLen, int repeatMode, int mixLevel);

// Frees a slot's measure under the audio lock; the slot is empty afterwards.
void releaseSlot(Engine& engine, int slot);

}  // namespace quorvane
