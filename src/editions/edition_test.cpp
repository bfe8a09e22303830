#include "editions/edition.h"

#include <gtest/gtest.h>

#include "audio/audio_format.h"

namespace quorvane {
namespace {

TEST(Edition, CurrentPlaysFromTwoHalvesWithSmallDeviceRequests) {
  const Edition& edition = currentEdition();
  EXPECT_EQ(edition.deviceSamples, 4192);
  EXPECT_EQ(edition.playBufferBytes, 2 * kMeasureBytes);
  EXPECT_EQ(edition.rewindMeasures, 64);
}

}  // namespace
}  // namespace quorvane
