#pragma once
#include <array>
#include <atomic>
#include <cstdint>

#include "score/audio_format.h"

namespace quorvane::radio {

// What the window would show while a measure plays, for the stream's title.
struct MeasureLabel {
  uint32_t measure = 0;
  uint32_t piPlace = 0;
  char digits[16]{};
};

// A piece of the rendered song on its way from the render thread to the
// sending thread, one device request long, with the label of the measure
// that starts in it.
struct SoundBlock {
  static constexpr uint32_t kCapacityFrames = 8192;  // the largest request
  uint32_t frames = 0;
  bool labelled = false;
  MeasureLabel label;
  int16_t samples[kChannels * kCapacityFrames];
};

// One producer, one consumer: the render thread fills blocks ahead of the
// clock while the sender takes them as they fall due. A full ring holds the
// render back, an empty one the sender; close() releases both for good.
class BlockRing {
 public:
  // 32 device requests: 3.04 s of the current edition's sound, 5.94 s of
  // the first edition's.
  static constexpr uint32_t kBlocks = 32;

  // The next block to fill, once there is room; nothing once closed.
  SoundBlock* slotToFill();
  // Hands the block from slotToFill() to the consumer.
  void publish();
  // The oldest block not yet taken, once there is one; nothing once closed
  // and empty.
  const SoundBlock* next();
  // Gives the block from next() back.
  void release();
  void close();

 private:
  void signal();

  std::array<SoundBlock, kBlocks> blocks_;
  std::atomic<uint64_t> written_{0};
  std::atomic<uint64_t> read_{0};
  std::atomic<bool> closed_{false};
  // Bumped at every change; each side waits on it after checking its condition.
  std::atomic<uint32_t> changes_{0};
};

}  // namespace quorvane::radio
