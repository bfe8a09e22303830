#include "station/block_ring.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace quorvane::radio {
namespace {

TEST(BlockRing, CarriesEveryBlockInOrderAcrossThreads) {
  auto ring = std::make_unique<BlockRing>();
  constexpr uint32_t kSent = 20 * BlockRing::kBlocks;
  std::thread producer([&] {
    for (uint32_t i = 0; i < kSent; ++i) {
      SoundBlock* block = ring->slotToFill();
      ASSERT_NE(block, nullptr);
      block->frames = i;
      block->samples[0] = static_cast<int16_t>(i);
      ring->publish();
    }
    ring->close();
  });
  uint32_t received = 0;
  while (const SoundBlock* block = ring->next()) {
    EXPECT_EQ(block->frames, received);
    EXPECT_EQ(block->samples[0], static_cast<int16_t>(received));
    ring->release();
    ++received;
  }
  producer.join();
  EXPECT_EQ(received, kSent);  // a close keeps what was published
}

TEST(BlockRing, CloseReleasesAProducerWaitingOnAFullRing) {
  auto ring = std::make_unique<BlockRing>();
  std::atomic<uint32_t> filled{0};
  std::thread producer([&] {
    while (ring->slotToFill() != nullptr) {
      ring->publish();
      filled.fetch_add(1, std::memory_order_release);
    }
  });
  // The consumer takes nothing until the ring is full, then stops: the
  // producer waiting for room must not hang.
  while (filled.load(std::memory_order_acquire) < BlockRing::kBlocks) std::this_thread::yield();
  ring->close();
  producer.join();
  EXPECT_EQ(filled.load(), BlockRing::kBlocks);
}

}  // namespace
}  // namespace quorvane::radio
