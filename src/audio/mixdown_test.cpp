#include "audio/mixdown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "audio/break_variation.h"
#include "score/audio_format.h"
#include "testing/material_fixture.h"

namespace quorvane {
namespace {

// Gives slot `slot` a measure whose every word is `value`.
void fillSlot(LoopSlots& slots, int slot, int16_t value, int mixLevel) {
  const std::vector<uint8_t> measure = constantMaterial(kMeasureBytes, value);
  LoopSlot& s = slots.sounds[slot];
  s.buffer = static_cast<uint8_t*>(std::malloc(kMeasureBytes));
  std::copy(measure.begin(), measure.end(), s.buffer);
  s.mixLevel = mixLevel;
}

// A slot's level rises by 2 before each of its 16 chunks until it passes 127.
TEST(Mixdown, SlotsFadeInChunkByChunk) {
  struct Case {
    int start, firstLevel, lastLevel, stored;
  };
  const Case cases[] = {
      {0, 2, 32, 32},       {96, 98, 128, 128}, {128, 128, 128, 128},
      {127, 129, 129, 129}, {-20, -18, 12, 12},
  };
  for (const Case& c : cases) {
    LoopSlots slots;
    fillSlot(slots, 5, 12800, c.start);  // at level v a word reads 100 * v
    std::vector<uint8_t> target(kMeasureBytes, 0xAB);
    mixSlots(slots, target.data());
    EXPECT_EQ(wordAt(target.data(), 0), 100 * c.firstLevel) << "from " << c.start;
    EXPECT_EQ(wordAt(target.data(), 44098), 100 * c.firstLevel) << "from " << c.start;
    EXPECT_EQ(wordAt(target.data(), 15 * 44100), 100 * c.lastLevel) << "from " << c.start;
    EXPECT_EQ(wordAt(target.data(), kMeasureBytes - 2), 100 * c.lastLevel) << "from " << c.start;
    EXPECT_EQ(slots.sounds[5].mixLevel, c.stored);
  }
}

// A chunk of silence is not mixed, but the level still rises through it.
TEST(Mixdown, SilentChunksStillAdvanceTheFade) {
  LoopSlots slots;
  fillSlot(slots, 4, 12800, 0);
  std::fill(slots.sounds[4].buffer, slots.sounds[4].buffer + 15 * 44100, 0);
  std::vector<uint8_t> target(kMeasureBytes);
  mixSlots(slots, target.data());
  EXPECT_EQ(wordAt(target.data(), 14 * 44100), 0);
  EXPECT_EQ(wordAt(target.data(), 15 * 44100), 3200);
  EXPECT_EQ(slots.sounds[4].mixLevel, 32);
}

// A mixdown nobody hears leaves every slot at the level the full mixdown
// would, empty slots untouched, whatever the levels were.
TEST(Mixdown, AdvancingTheFadesLeavesTheLevelsOfAMix) {
  const int starts[] = {-300, -20, 0, 1, 96, 125, 126, 127, 128, 129, 300};
  LoopSlots mixed;
  LoopSlots advanced;
  for (int i = 0; i < static_cast<int>(std::size(starts)); ++i) {
    fillSlot(mixed, i, 1000, starts[i]);
    fillSlot(advanced, i, 1000, starts[i]);
  }
  mixed.sounds[kSlotCount - 1].mixLevel = 7;  // empty slots keep their level
  advanced.sounds[kSlotCount - 1].mixLevel = 7;
  std::vector<uint8_t> target(kMeasureBytes);
  for (int measure = 0; measure < 3; ++measure) {
    mixSlots(mixed, target.data());
    advanceFades(advanced);
    for (int i = 0; i < kSlotCount; ++i) {
      EXPECT_EQ(advanced.sounds[i].mixLevel, mixed.sounds[i].mixLevel)
          << "slot " << i << " after " << measure + 1 << " measures";
    }
  }
}

// Slots are mixed in slot order and every mix clips, so the order is heard.
TEST(Mixdown, SlotsMixInOrderWithClipping) {
  LoopSlots slots;
  fillSlot(slots, 2, 30000, 128);
  fillSlot(slots, 9, 10000, 128);
  fillSlot(slots, 20, -10000, 128);
  std::vector<uint8_t> target(kMeasureBytes);
  mixSlots(slots, target.data());
  EXPECT_EQ(wordAt(target.data(), 0), 22767);
}

// With no live slot the target is silent whatever break variation applies;
// the target is the half the next measure plays from, and the other half
// is left alone.
TEST(Mixdown, SilenceStaysSilentInTheRightHalf) {
  for (uint32_t playBufferBytes : {2 * kMeasureBytes, kMeasureBytes}) {
    for (uint32_t measure : {6u, 7u}) {
      for (int v = 0; v < 8; ++v) {
        PlayState state(playBufferBytes);
        MixdownReport trace;
        LoopMix mix;
        mix.intRand1 = 1;
        mix.intRand2 = v;
        mix.report = &trace;
        std::vector<uint8_t>& play = state.mainLoop;
        std::fill(play.begin(), play.end(), 0x55);
        state.totalMeasure = measure;
        remixLoops(state, mix);
        const uint32_t target = play.size() > kMeasureBytes ? (measure % 2) * kMeasureBytes : 0;
        EXPECT_EQ(std::count(play.begin() + target, play.begin() + target + kMeasureBytes, 0),
                  kMeasureBytes);
        EXPECT_EQ(std::count(play.begin(), play.end(), 0x55), play.size() - kMeasureBytes);
        EXPECT_EQ(trace.variation, v);
        EXPECT_EQ(trace.wraps, 0u);
        EXPECT_EQ(trace.clips, 0u);
      }
    }
  }
}

TEST(Mixdown, TracesTheVariationWrapsAndClips) {
  PlayState play(2 * kMeasureBytes);
  MixdownReport trace;
  LoopMix mix;
  mix.intRand1 = 2;
  mix.report = &trace;
  fillSlot(mix.slots, 0, 32767, 128);
  fillSlot(mix.slots, 1, 32767, 0);
  play.totalMeasure = 40;
  remixLoops(play, mix);
  EXPECT_EQ(trace.variation, kNoVariation);
  EXPECT_GT(trace.wraps, 0u);
  EXPECT_GT(trace.clips, 0u);
  EXPECT_EQ(mix.slots.sounds[1].mixLevel, 32);
  EXPECT_EQ(mix.slots.sounds[0].mixLevel, 128);
}

}  // namespace
}  // namespace quorvane
