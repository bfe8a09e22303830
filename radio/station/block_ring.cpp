/*
 * Passes blocks between two threads without a lock: written_ and read_ only grow, their difference
 * is the number of blocks held, and each side advances just its own counter. Sleeping and waking
 * go through changes_.
 */
#include "station/block_ring.h"

namespace quorvane::radio {

SoundBlock* BlockRing::slotToFill() {
  for (;;) {
    // Read before the conditions: a change made after this load makes the wait return at once, so
    // no wake-up is lost.
    const uint32_t seen = changes_.load(std::memory_order_acquire);
    if (closed_.load(std::memory_order_acquire)) return nullptr;
    const uint64_t written = written_.load(std::memory_order_relaxed);
    // With 40 written and 8 read the ring is full; one release later slot 40 % 32 = 8 is free.
    if (written - read_.load(std::memory_order_acquire) < kBlocks) {
      return &blocks_[written % kBlocks];
    }
    changes_.wait(seen, std::memory_order_acquire);
  }
}

void BlockRing::publish() {
  // Release order makes the block's contents visible to the consumer that sees the new count.
  written_.fetch_add(1, std::memory_order_release);
  signal();
}

const SoundBlock* BlockRing::next() {
  for (;;) {
    const uint32_t seen = changes_.load(std::memory_order_acquire);
    const uint64_t read = read_.load(std::memory_order_relaxed);
    if (read < written_.load(std::memory_order_acquire)) return &blocks_[read % kBlocks];
    if (closed_.load(std::memory_order_acquire)) return nullptr;
    changes_.wait(seen, std::memory_order_acquire);
  }
}

void BlockRing::release() {
  read_.fetch_add(1, std::memory_order_release);
  signal();
}

void BlockRing::close() {
  closed_.store(true, std::memory_order_release);
  signal();
}

void BlockRing::signal() {
  changes_.fetch_add(1, std::memory_order_release);
  changes_.notify_all();
}

}  // namespace quorvane::radio
