#include "audio/loop_slot.h"

#include <gtest/gtest.h>

#include <vector>

#include "score/audio_format.h"

namespace quorvane {
namespace {

// A chunk sounds when any byte in it is not zero, wherever that byte is:
// its first, its last, or a single one in the middle of a silent measure.
TEST(LoopSlot, SoundingChunksAreThoseWithAnyByteSet) {
  struct Case {
    std::vector<uint32_t> setBytes;
    uint32_t sounding;
  };
  const Case cases[] = {
      {{}, 0},
      {{0}, 1u << 0},
      {{kChunkBytes - 1}, 1u << 0},
      {{kChunkBytes}, 1u << 1},
      {{5 * kChunkBytes + 1234, kMeasureBytes - 1}, (1u << 5) | (1u << 15)},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> measure(kMeasureBytes, 0);
    for (uint32_t at : c.setBytes) measure[at] = 0x80;
    EXPECT_EQ(soundingChunks(measure.data()), c.sounding) << c.setBytes.size();
  }
  std::vector<uint8_t> loud(kMeasureBytes, 1);
  EXPECT_EQ(soundingChunks(loud.data()), LoopSlot::kAllChunks);
}

}  // namespace
}  // namespace quorvane
