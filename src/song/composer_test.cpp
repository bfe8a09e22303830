#include "song/composer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "samples/sample_loading.h"
#include "song/song_driver.h"
#include "song/song_position.h"
#include "testing/deferred_threads_host.h"
#include "testing/song_fixture.h"

namespace quorvane {
namespace {

// Steps marked in a slot's pattern row.
std::vector<int> markedSteps(const Engine& engine, int slot) {
  const std::string row = engine.mixer().slots().patternDisplay[slot];
  const size_t header = std::string("24:SAMPLE ").size();
  std::vector<int> steps;
  for (size_t s = header; s < row.size(); ++s) {
    if (row[s] == '*') steps.push_back(static_cast<int>(s - header));
  }
  return steps;
}

void arrange(SongRig& rig, uint32_t m) {
  rig.engine.transport().startAt(m);
  prepareMeasure(rig.engine);
}

TEST(MeasureArranger, SecondaryLayerTakesTheDrawOfItsHalfOfSixteen) {
  struct Case {
    uint32_t m;
    int maskDraw0;
    int maskDraw1;
    std::vector<int> steps;
  };
  const Case cases[] = {
      {8, 0x0001, 0x0010, {4, 20}},    // second half of sixteen: entry [1]
      {16, 0x0001, 0x0010, {0, 16}},   // first half: entry [0]
      {296, 0x0000, 0x0002, {0, 16}},  // section 9: the doubled draw reaches step 0
      {296, 0x0000, 0x0004, {}},       // ... which row 9 keeps only at step 0
  };
  for (const Case& c : cases) {
    SongRig rig(1, 1);
    ASSERT_TRUE(rig.start());
    rig.engine.composer().arranger().sectionDraws.maskDraw[0] = c.maskDraw0;
    rig.engine.composer().arranger().sectionDraws.maskDraw[1] = c.maskDraw1;
    arrange(rig, c.m);
    EXPECT_EQ(markedSteps(rig.engine, 24), c.steps) << "measure " << c.m;
  }
}

// A seed under which the primary layer, drawn after `before` other draws,
// plays step 0 and reads every step at the same place of the material.
uint32_t seedForStepZero(int before) {
  for (uint32_t seed = 1;; ++seed) {
    SongRandom probe;
    probe.seed(seed);
    for (int i = 0; i < before; ++i) probe.next();
    const int pattern = probe.next();
    probe.next();
    const int advance = probe.next() % 16;
    if ((pattern & 1) != 0 && advance == 0) return seed;
  }
}

// Word 0 of a primary layer that plays step 0: one word of the constant
// material mixed at the layer's volume, so the volume itself.
int16_t firstWord(const Engine& engine, int slot) {
  const uint8_t* buffer = engine.mixer().slots().sounds[slot].buffer;
  if (buffer == nullptr) return 0;
  return static_cast<int16_t>(buffer[0] | (buffer[1] << 8));
}

TEST(MeasureArranger, PrimaryLayerIsFarQuieterOnOddMeasures) {
  // Section 1 keeps step 0 in its primary mask; offset 2 draws 24 values
  // before its primary layer, offset 3 only the mixdown's two.
  struct Case {
    int sample;
    uint32_t m;
    int drawsBefore;
    int16_t volume;
  };
  const Case cases[] = {
      {5, 34, 24, 20}, {5, 35, 2, 2},  // table value 30
      {0, 34, 24, 40}, {0, 35, 2, 4},  // table value 50
      {4, 34, 24, 55}, {4, 35, 2, 5},  // 65: (65 - 10) / 10 truncates
  };
  for (const Case& c : cases) {
    SongRig rig(1, 1);
    ASSERT_TRUE(rig.start());
    rig.engine.composer().arranger().actualSample = c.sample;
    rig.engine.composer().arranger().sectionPhase = 1;
    rig.engine.composer().rng().seed(seedForStepZero(c.drawsBefore));
    arrange(rig, c.m);
    EXPECT_EQ(firstWord(rig.engine, static_cast<int>(c.m % 8)), c.volume)
        << "sample " << c.sample << " measure " << c.m;
  }
}

// Primary loaders that only get to run while the main thread waits.
struct SlowLoaderHost : DeferredThreadsHost {
  SlowLoaderHost() : DeferredThreadsHost({loadPriSample}) {}
};

TEST(MeasureArranger, ALayerWaitsForALoaderStillReplacingItsMaterial) {
  // A jump right after offset 30 has started the primary loader replays
  // measures that build primary layers before any section start.
  BasicSongRig<SlowLoaderHost> rig(30, 29);
  ASSERT_TRUE(rig.start());
  rig.play(1);
  ASSERT_TRUE(rig.host.running());
  rig.host.pauseAudio(true);
  // As a jump to 40 does, but with just the first replayed measure.
  rig.engine.transport().seek([](uint32_t) { return 9u; }, 1);
  EXPECT_EQ(rig.play(1), std::vector<uint32_t>{9});
  EXPECT_FALSE(rig.host.running());
  EXPECT_EQ(rig.engine.material().library().newActualSample, 7);  // section 1's material
}

}  // namespace
}  // namespace quorvane
