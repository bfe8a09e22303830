#include "editions/classic_device_step.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "score/audio_format.h"
#include "song/engine_audio.h"
#include "testing/engine_fixture.h"

namespace quorvane {
namespace {

constexpr int kRequest = 8192 * 4;
constexpr uint32_t kBeforeEnd = 100;
constexpr uint32_t kLastOfSection = 31;
constexpr int kDrop = 1;  // the break variation that silences 617400 to 661499

// One live slot and a play buffer holding the byte 0x10, at the end of the
// last measure of a section, where a break variation is always due.
void prepare(EngineFixture& f) {
  const std::vector<uint8_t> material = constantMaterial(kMeasureBytes, 3000);
  auto* measure = static_cast<uint8_t*>(std::malloc(kMeasureBytes));
  std::memcpy(measure, material.data(), kMeasureBytes);
  f.engine.slots.sounds[5].buffer = measure;
  f.engine.slots.sounds[5].mixLevel = 64;
  f.engine.arranger.intRand2 = kDrop;
  std::fill(f.engine.play.mainLoop.begin(), f.engine.play.mainLoop.end(), 0x10);
  f.engine.play.totalMeasure = kLastOfSection;
  f.engine.play.loopPos = kMeasureBytes - kBeforeEnd;
  f.engine.play.preLoadCount = 5;  // counted by the main loop alone: no muting
}

TEST(ClassicDeviceStep, ARequestAcrossTheMeasureEndPlaysTheFreshMixdown) {
  for (const bool late : {false, true}) {
    SCOPED_TRACE(late ? "late" : "in time");
    EngineFixture reference(classicEdition());
    prepare(reference);
    remixLoops(reference.engine);  // the mixdown numbered as the measure that ends

    EngineFixture f(classicEdition());
    prepare(f);
    f.engine.play.oldMeasure = late ? kLastOfSection - 1 : kLastOfSection;
    std::vector<uint8_t> stream(kRequest, 0xEE);
    feedDevice(f.engine, stream.data(), kRequest);
    EXPECT_TRUE(std::all_of(stream.begin(), stream.begin() + kBeforeEnd,
                            [](uint8_t b) { return b == 0x10; }));
    EXPECT_EQ(f.engine.play.totalMeasure, kLastOfSection + 1);
    EXPECT_EQ(f.engine.play.loopPos, kRequest - kBeforeEnd);
    EXPECT_EQ(f.engine.play.dropOut, late ? 1 : 0);
    EXPECT_EQ(f.engine.slots.sounds[5].mixLevel, 96);  // faded in by the mixdown

    // The whole new measure is the mixdown, its variation included.
    std::vector<uint8_t> heard(stream.begin() + kBeforeEnd, stream.end());
    while (heard.size() < kMeasureBytes) {
      feedDevice(f.engine, stream.data(), kRequest);
      heard.insert(heard.end(), stream.begin(), stream.end());
    }
    EXPECT_EQ(std::memcmp(heard.data(), reference.engine.play.mainLoop.data(), kMeasureBytes), 0);
  }
}

}  // namespace
}  // namespace quorvane
