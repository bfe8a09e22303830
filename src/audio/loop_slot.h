#pragma once
#include <array>
#include <cstdint>

namespace quorvane {

inline constexpr int kSlotCount = 27;
inline constexpr int kScratchSlot = 26;  // its row records the ghost pattern of snare and hi-hat
inline constexpr int kPatternRowBytes = 80;

// One layer of the song: one rendered measure, repeated until rebuilt or released.
struct LoopSlot {
  uint8_t* buffer = nullptr;  // kMeasureBytes from malloc, or null when the slot is empty
  uint32_t position = 0;
  uint32_t length = 0;
  int32_t mixLevel = 0;  // SDL_MixAudio volume; raised by the mixdown as the slot fades in
  int32_t ready = 0;
  // Bit j set: quarter second j of the buffer may sound; clear: it is all
  // zero, and the mixdown skips it. Set when the buffer is published, so
  // that no mixdown looks at a silent chunk again; all set is always safe.
  uint32_t soundingChunks = kAllChunks;
  // In a song that mixes both sounds, the same measure with its cuts ramped,
  // which the clean mix reads instead (see SequencerContext::alsoRamped);
  // null otherwise, and whenever buffer is. Its own sounding chunks beside it.
  uint8_t* rampedBuffer = nullptr;
  uint32_t rampedChunks = kAllChunks;

  static constexpr uint32_t kAllChunks = 0xFFFF;
};

// The sounding chunks of a measure (LoopSlot::soundingChunks).
// Any thread.
uint32_t soundingChunks(const uint8_t* measure) noexcept;

struct LoopSlots {
  std::array<LoopSlot, kSlotCount> sounds{};
  // Text of each slot's last pattern, for diagnosis: "07:SAMPLE *--*...".
  char patternDisplay[kSlotCount][kPatternRowBytes]{};

  LoopSlots() = default;
  LoopSlots(const LoopSlots&) = delete;
  LoopSlots& operator=(const LoopSlots&) = delete;
  ~LoopSlots();
};

}  // namespace quorvane
