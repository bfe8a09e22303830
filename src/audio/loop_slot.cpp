#include "audio/loop_slot.h"

#include <cstdlib>
#include <cstring>

#include "score/audio_format.h"

namespace quorvane {

LoopSlots::~LoopSlots() {
  for (LoopSlot& slot : sounds) {
    std::free(slot.buffer);
    std::free(slot.rampedBuffer);
  }
}

uint32_t soundingChunks(const uint8_t* measure) noexcept {
  static_assert(kChunksPerMeasure == 16, "one bit a chunk in LoopSlot::kAllChunks");
  uint32_t sounding = 0;
  for (int j = 0; j < kChunksPerMeasure; ++j) {
    const uint8_t* chunk = measure + kChunkBytes * static_cast<uint32_t>(j);
    // All zero: the first byte is zero and every byte equals the next.
    const bool silent = chunk[0] == 0 && std::memcmp(chunk, chunk + 1, kChunkBytes - 1) == 0;
    if (!silent) sounding |= 1u << j;
  }
  return sounding;
}

}  // namespace quorvane
