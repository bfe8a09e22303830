#include "audio/mixdown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "audio/audio_format.h"
#include "audio/break_variation.h"
#include "audio/engine_fixture.h"

namespace quorvane {
namespace {

// Gives slot `slot` a measure whose every word is `value`.
void fillSlot(Engine& engine, int slot, int16_t value, int mixLevel) {
  const std::vector<uint8_t> measure = constantMaterial(kMeasureBytes, value);
  LoopSlot& s = engine.slots.sounds[slot];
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
    EngineFixture f;
    fillSlot(f.engine, 5, 12800, c.start);  // at level v a word reads 100 * v
    std::vector<uint8_t> target(kMeasureBytes, 0xAB);
    mixSlots(f.engine.slots, target.data());
    EXPECT_EQ(wordAt(target.data(), 0), 100 * c.firstLevel) << "from " << c.start;
    EXPECT_EQ(wordAt(target.data(), 44098), 100 * c.firstLevel) << "from " << c.start;
    EXPECT_EQ(wordAt(target.data(), 15 * 44100), 100 * c.lastLevel) << "from " << c.start;
    EXPECT_EQ(wordAt(target.data(), kMeasureBytes - 2), 100 * c.lastLevel) << "from " << c.start;
    EXPECT_EQ(f.engine.slots.sounds[5].mixLevel, c.stored);
  }
}

// A chunk of silence is not mixed, but the level still rises through it.
TEST(Mixdown, SilentChunksStillAdvanceTheFade) {
  EngineFixture f;
  fillSlot(f.engine, 4, 12800, 0);
  std::fill(f.engine.slots.sounds[4].buffer, f.engine.slots.sounds[4].buffer + 15 * 44100, 0);
  std::vector<uint8_t> target(kMeasureBytes);
  mixSlots(f.engine.slots, target.data());
  EXPECT_EQ(wordAt(target.data(), 14 * 44100), 0);
  EXPECT_EQ(wordAt(target.data(), 15 * 44100), 3200);
  EXPECT_EQ(f.engine.slots.sounds[4].mixLevel, 32);
}

// Slots are mixed in slot order and every mix clips, so the order is heard.
TEST(Mixdown, SlotsMixInOrderWithClipping) {
  EngineFixture f;
  fillSlot(f.engine, 2, 30000, 128);
  fillSlot(f.engine, 9, 10000, 128);
  fillSlot(f.engine, 20, -10000, 128);
  std::vector<uint8_t> target(kMeasureBytes);
  mixSlots(f.engine.slots, target.data());
  EXPECT_EQ(wordAt(target.data(), 0), 22767);
}

// With no live slot the target is silent whatever break variation applies;
// the target is the half the next measure plays from, and the other half
// is left alone.
TEST(Mixdown, SilenceStaysSilentInTheRightHalf) {
  Edition single = currentEdition();
  single.playBufferBytes = kMeasureBytes;
  for (const Edition* edition : {&currentEdition(), static_cast<const Edition*>(&single)}) {
    for (uint32_t measure : {6u, 7u}) {
      for (int v = 0; v < 8; ++v) {
        EngineFixture f(*edition);
        MeasureTrace trace;
        f.engine.trace = &trace;
        std::vector<uint8_t>& play = f.engine.play.mainLoop;
        std::fill(play.begin(), play.end(), 0x55);
        f.engine.play.totalMeasure = measure;
        f.engine.arranger.intRand1 = 1;
        f.engine.arranger.intRand2 = v;
        remixLoops(f.engine);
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
  EngineFixture f;
  MeasureTrace trace;
  f.engine.trace = &trace;
  fillSlot(f.engine, 0, 32767, 128);
  fillSlot(f.engine, 1, 32767, 0);
  f.engine.play.totalMeasure = 40;
  f.engine.arranger.intRand1 = 2;
  remixLoops(f.engine);
  EXPECT_EQ(trace.variation, kNoVariation);
  EXPECT_GT(trace.wraps, 0u);
  EXPECT_GT(trace.clips, 0u);
  EXPECT_EQ(f.engine.slots.sounds[1].mixLevel, 32);
  EXPECT_EQ(f.engine.slots.sounds[0].mixLevel, 128);
}

}  // namespace
}  // namespace quorvane
