#include "editions/classic_edition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "audio/device_callback.h"
#include "audio/mixdown.h"
#include "pidigits/digit_handoff.h"
#include "score/audio_format.h"
#include "song/composer.h"
#include "testing/classic_fixture.h"
#include "testing/material_fixture.h"

namespace quorvane {
namespace {

uint32_t seedAt(int32_t position) {
  DigitHandoff handoff;
  handoff.newDigit = position;
  pi(&handoff);
  return handoff.piValue;
}

TEST(ClassicStart, AsksForThePositionAsReadAndRewindsUpTo32Measures) {
  SongRandom warmed;
  EXPECT_EQ(warmUpGenerator(warmed), 183u);

  struct Case {
    int32_t even;
    int32_t odd;
    uint32_t rewoundTo;
    int32_t replay;
  };
  const Case cases[] = {
      {100, 101, 69, 32},
      {1, 1, 1, 0},
      {20, 7, 1, 19},
      // All bits of the position go to the worker: 2^29 + 1, not 1.
      {536870913, 0, 536870881, 32},
  };
  for (const Case& c : cases) {
    ClassicRig rig(c.even, c.odd);
    ASSERT_TRUE(rig.start());
    SCOPED_TRACE(c.even);
    EXPECT_EQ(rig.engine.seeds().handoff().newDigit, std::max(c.even, c.odd));
    EXPECT_EQ(rig.host.threadsStarted, 1);
    EXPECT_EQ(rig.totalMeasure(), c.rewoundTo);
    EXPECT_EQ(rig.preLoadCount(), c.replay);
    // No wait, no copy, no seed: the generator stands where the warm-up left it.
    EXPECT_EQ(rig.engine.composer().rng().state(), warmed.state());
    EXPECT_EQ(rig.engine.seeds().shown().piPos, 0u);
    EXPECT_STREQ(rig.engine.seeds().shown().shownDigits, "");
  }
}

TEST(ClassicStart, WithoutPositionFilesTheWarmUpPlaysUntilTheFirstSeedAtEight) {
  ClassicRig rig(1, 1);
  ASSERT_TRUE(rig.start());
  std::vector<MeasureTrace> traces;
  EXPECT_EQ(rig.play(8, &traces), measureRun(1, 8));
  for (uint32_t m = 1; m <= 7; ++m) EXPECT_FALSE(traceOf(traces, m).seeded) << m;
  const MeasureTrace& eight = traceOf(traces, 8);
  EXPECT_TRUE(eight.seeded);
  EXPECT_EQ(eight.seed, 0x243F6A88u);  // the worker asked for position 1 at start-up
  // The mixdown's values are the first two draws of the seed.
  EXPECT_EQ(eight.intRand1, 11084);
  EXPECT_EQ(eight.intRand2, 19849);
}

TEST(ClassicStart, ReplaysFromTheRewindAndSeedsWithThePositionAsRead) {
  ClassicRig rig(100, 101);
  ASSERT_TRUE(rig.start());
  std::vector<MeasureTrace> traces;
  std::vector<uint8_t> heard;
  playOffline(
      rig.engine, rig.host, 1,
      [&heard](const uint8_t* bytes, size_t size) {
        heard.insert(heard.end(), bytes, bytes + size);
        return true;
      },
      [&traces](const MeasureTrace& trace) { traces.push_back(trace); });
  std::vector<uint32_t> prepared;
  for (const MeasureTrace& trace : traces) prepared.push_back(trace.measure);
  EXPECT_EQ(prepared, measureRun(70, 101));
  // The first re-seed applies the digits of 101; the next ones follow the song.
  EXPECT_EQ(traceOf(traces, 72).seed, seedAt(101));
  EXPECT_EQ(traceOf(traces, 80).seed, seedAt(72));
  EXPECT_EQ(traceOf(traces, 96).seed, seedAt(88));
  // Measure 101 plays the replay's last mixdown.
  EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), [](uint8_t b) { return b != 0; }));
}

constexpr int kRequest = 8192 * 4;
constexpr uint32_t kBeforeEnd = 100;
constexpr uint32_t kLastOfSection = 31;
constexpr int kDrop = 1;  // the break variation that silences 617400 to 661499

// One live slot and a play buffer holding the byte 0x10, at the end of the
// last measure of a section, where a break variation is always due.
// What the first edition's device callback reads: its one measure of play
// buffer and what it mixes at every measure end.
struct ClassicDevice {
  PlayState play{kMeasureBytes};
  LoopMix mix;
  void feed(uint8_t* stream) {
    fillStream(play, DeviceSource::kWholeBuffer, &mix, stream, kRequest);
  }
};

void prepare(ClassicDevice& f) {
  const std::vector<uint8_t> material = constantMaterial(kMeasureBytes, 3000);
  auto* measure = static_cast<uint8_t*>(std::malloc(kMeasureBytes));
  std::memcpy(measure, material.data(), kMeasureBytes);
  f.mix.slots.sounds[5].buffer = measure;
  f.mix.slots.sounds[5].mixLevel = 64;
  f.mix.intRand2 = kDrop;
  std::fill(f.play.mainLoop.begin(), f.play.mainLoop.end(), 0x10);
  f.play.totalMeasure = kLastOfSection;
  f.play.loopPos = kMeasureBytes - kBeforeEnd;
  f.play.preLoadCount = 5;  // counted by the main loop alone: no muting
}

TEST(ClassicDeviceStep, ARequestAcrossTheMeasureEndPlaysTheFreshMixdown) {
  for (const bool late : {false, true}) {
    SCOPED_TRACE(late ? "late" : "in time");
    ClassicDevice reference;
    prepare(reference);
    // The mixdown numbered as the measure that ends.
    remixLoops(reference.play, reference.mix);

    ClassicDevice f;
    prepare(f);
    f.play.oldMeasure = late ? kLastOfSection - 1 : kLastOfSection;
    std::vector<uint8_t> stream(kRequest, 0xEE);
    f.feed(stream.data());
    EXPECT_TRUE(std::all_of(stream.begin(), stream.begin() + kBeforeEnd,
                            [](uint8_t b) { return b == 0x10; }));
    EXPECT_EQ(f.play.totalMeasure, kLastOfSection + 1);
    EXPECT_EQ(f.play.loopPos, kRequest - kBeforeEnd);
    EXPECT_EQ(f.play.dropOut, late ? 1 : 0);
    EXPECT_EQ(f.mix.slots.sounds[5].mixLevel, 96);  // faded in by the mixdown

    // The whole new measure is the mixdown, its variation included.
    std::vector<uint8_t> heard(stream.begin() + kBeforeEnd, stream.end());
    while (heard.size() < kMeasureBytes) {
      f.feed(stream.data());
      heard.insert(heard.end(), stream.begin(), stream.end());
    }
    EXPECT_EQ(std::memcmp(heard.data(), reference.play.mainLoop.data(), kMeasureBytes), 0);
  }
}

}  // namespace
}  // namespace quorvane
