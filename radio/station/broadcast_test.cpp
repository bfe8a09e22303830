#include "station/broadcast.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace quorvane::radio {
namespace {

struct Received {
  uint32_t frames;
  bool labelled;
  uint32_t measure;
  int16_t firstSample;
};

// What one ring holds, oldest first, once the feed has finished.
std::vector<Received> drain(BlockRing& ring) {
  std::vector<Received> received;
  while (const SoundBlock* block = ring.next()) {
    received.push_back({block->frames, block->labelled, block->label.measure, block->samples[0]});
    ring.release();
  }
  return received;
}

MeasureLabel labelOf(uint32_t measure) {
  MeasureLabel label;
  label.measure = measure;
  return label;
}

class Feed : public testing::Test {
 protected:
  // A request of `frames` frames whose every sample is `value`.
  bool sound(RingFeed& feed, uint32_t frames, int16_t value) {
    std::vector<int16_t> samples(2 * frames, value);
    return feed.sound(reinterpret_cast<const uint8_t*>(samples.data()), 4 * frames);
  }
  std::array<std::unique_ptr<BlockRing>, 2> rings_{std::make_unique<BlockRing>(),
                                                   std::make_unique<BlockRing>()};
};

// Each measure's label goes with the block in which it starts: the first one,
// prepared before any sound, with the first block; a later one, prepared
// after the request in which it starts, with the block before it.
TEST_F(Feed, LabelsTheBlockInWhichTheMeasureStarts) {
  RingFeed feed(rings_);
  feed.measure(labelOf(7));
  ASSERT_TRUE(sound(feed, 4096, 1));
  ASSERT_TRUE(sound(feed, 4096, 2));
  feed.measure(labelOf(8));
  ASSERT_TRUE(sound(feed, 4096, 3));
  ASSERT_TRUE(sound(feed, 100, 4));
  feed.finish();
  const std::vector<Received> expected = {
      {4096, true, 7, 1}, {4096, true, 8, 2}, {4096, false, 0, 3}, {100, false, 0, 4}};
  for (const auto& ring : rings_) {
    const std::vector<Received> received = drain(*ring);
    ASSERT_EQ(received.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(received[i].frames, expected[i].frames) << "block " << i;
      EXPECT_EQ(received[i].labelled, expected[i].labelled) << "block " << i;
      if (expected[i].labelled) {
        EXPECT_EQ(received[i].measure, expected[i].measure) << "block " << i;
      }
      EXPECT_EQ(received[i].firstSample, expected[i].firstSample) << "block " << i;
    }
  }
}

// A station that ends closes its ring: the render is told to stop, and the
// rings before it keep the block already copied to them.
TEST_F(Feed, StopsAtAClosedRing) {
  RingFeed feed(rings_);
  ASSERT_TRUE(sound(feed, 4096, 1));
  rings_[1]->close();
  EXPECT_FALSE(sound(feed, 4096, 2));
  feed.finish();
  const std::vector<Received> first = drain(*rings_[0]);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[1].firstSample, 2);
}

}  // namespace
}  // namespace quorvane::radio
