/*
 * Pins down where the two editions differ, in fixed values and in behaviour. The material test
 * runs BuildSequence on a sequencer rig and reads back from slot 0 which part of the material step
 * 0 took; the last test calls secondaryStepLen directly. Expected offsets and lengths are
 * literals, so a changed rule shows up as a changed number here.
 */
#include "editions/edition.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "score/audio_format.h"
#include "sequencer/step_sequencer.h"
#include "song/composer.h"
#include "testing/sequencer_fixture.h"

namespace quorvane {
namespace {

TEST(Edition, CurrentPlaysFromTwoHalvesWithSmallDeviceRequests) {
  const Edition& edition = currentEdition();
  EXPECT_EQ(edition.deviceSamples, 4192);
  EXPECT_EQ(edition.playBufferBytes, 2 * kMeasureBytes);
  EXPECT_EQ(edition.rewindMeasures, 64);
}

TEST(Edition, ClassicPlaysOneMeasureWithLargeDeviceRequests) {
  const Edition& edition = classicEdition();
  EXPECT_EQ(edition.deviceSamples, 8192);
  EXPECT_EQ(edition.playBufferBytes, kMeasureBytes);
  EXPECT_EQ(edition.rewindMeasures, 32);
  EXPECT_EQ(edition.screen.width, 500);
  EXPECT_EQ(edition.screen.height, 620);
  for (int i = 0; i < edition.screen.aboutRowCount; ++i) {
    EXPECT_EQ(std::strlen(edition.screen.aboutRows[i].text), 48u) << i;
  }
}

// Where step 0 reads from: the first edition folds offsets into the first
// half of the material, which must therefore be twice as long.
TEST(Edition, MaterialAndOffsetNormalisation) {
  struct Case {
    const Edition& edition;
    uint32_t sampleLen;
    uint32_t sampleOffset;
    int64_t readsFrom;  // -1: the slot stays empty
  };
  // A measure is 705600 bytes. The first edition takes 2000000 one measure back, to 1294400;
  // 3000000 first loses 2116800, half of 4233600. With one byte less material its slot stays
  // empty, while the current edition still plays from 0.
  const Case cases[] = {
      {currentEdition(), 6000000, 2000000, 2000000},
      {classicEdition(), 6000000, 2000000, 1294400},
      {classicEdition(), 4233600, 3000000, 177600},  // 883200, then a measure back
      {classicEdition(), 4233599, 0, -1},
      {currentEdition(), 4233599, 0, 0},
  };
  for (const Case& c : cases) {
    // A fresh rig per case, so slot 0 cannot hold a buffer that an earlier case built.
    SequencerRig f(c.edition);
    const std::vector<uint8_t> material = placeMaterial(c.sampleLen);
    BuildSequence(f.context(), {.sample = material.data(),
                                .sampleLen = c.sampleLen,
                                .stepMask = 1,
                                .sampleOffset = c.sampleOffset,
                                .stepLen = 4,
                                .volume = kFullVolume});
    const uint8_t* measure = f.slots.sounds[0].buffer;
    SCOPED_TRACE(std::string(c.edition.programName) + " " + std::to_string(c.sampleLen) + " " +
                 std::to_string(c.sampleOffset));
    if (c.readsFrom < 0) {
      EXPECT_EQ(measure, nullptr);
    } else {
      // placeAt needs a buffer, so a null one ends the test here.
      ASSERT_NE(measure, nullptr);
      EXPECT_EQ(placeAt(measure, 0), c.readsFrom);
    }
  }
}

// A secondary hit drawn as 1000: 2000 bytes, or two thirds of that.
TEST(Edition, SecondaryHitLengths) {
  EXPECT_EQ(secondaryStepLen(currentEdition(), 1000), 2000u);
  EXPECT_EQ(secondaryStepLen(classicEdition(), 1000), 666u);
  // 65534 / 3 is 21844.67: the fraction is dropped, not rounded, as with 666 above.
  EXPECT_EQ(secondaryStepLen(classicEdition(), 32767), 21844u);
}

}  // namespace
}  // namespace quorvane
