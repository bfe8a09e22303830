#include "song/transport.h"

#include <gtest/gtest.h>

#include "offline/offline_host.h"
#include "score/audio_format.h"

namespace quorvane {
namespace {

struct TransportRig {
  OfflineHost host;
  PlayState play{2 * kMeasureBytes};
  Transport transport{host, play, DeviceSource::kPreparedHalf, nullptr};
};

// Each replay step is one lock section: the callback never sees the count
// taken without the measure moved on, nor the other way round.
TEST(Transport, AReplayStepMovesOnAndCountsUnderOneLock) {
  TransportRig rig;
  rig.transport.startAt(100);
  ASSERT_EQ(rig.transport.beginReplay(3), 3u);
  EXPECT_EQ(rig.transport.totalMeasure(), 97u);
  for (int32_t due = 3; due > 0; --due) {
    rig.host.locksTaken = 0;
    int32_t seen = -1;
    const int32_t left = rig.transport.replayStep([&](int32_t count) {
      seen = count;
      EXPECT_EQ(rig.host.lockDepth, 1);
    });
    EXPECT_EQ(seen, due);
    EXPECT_EQ(left, due - 1);
    EXPECT_EQ(rig.transport.preLoadCount(), due - 1);
    EXPECT_EQ(rig.transport.totalMeasure(), 100u - static_cast<uint32_t>(due) + 1);
    EXPECT_EQ(rig.host.locksTaken, 1);
    EXPECT_EQ(rig.host.lockDepth, 0);
  }
  EXPECT_FALSE(rig.transport.replayDue());
}

// A measure is due once the callback has moved past the last one prepared,
// and publishing it ends that; a seek returns where its replay begins.
TEST(Transport, PreparedMeasuresAndSeeks) {
  TransportRig rig;
  rig.transport.startAt(7);
  EXPECT_TRUE(rig.transport.measureToPrepare());
  rig.transport.publishPrepared();
  EXPECT_FALSE(rig.transport.measureToPrepare());
  EXPECT_EQ(rig.transport.oldMeasure(), 7u);

  const uint32_t first = rig.transport.seek([](uint32_t playing) { return playing + 64; }, 32);
  EXPECT_EQ(first, 39u);
  EXPECT_EQ(rig.transport.totalMeasure(), 39u);
  EXPECT_EQ(rig.transport.preLoadCount(), 32);
  EXPECT_TRUE(rig.host.paused);
  EXPECT_EQ(rig.transport.place().measure, 39u);
}

}  // namespace
}  // namespace quorvane
