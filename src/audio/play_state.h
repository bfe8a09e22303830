#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

namespace quorvane {

// The song position and the play buffer, shared by the main thread and the
// audio thread. See docs/ARCHITECTURE.md for who writes what and in which order.
struct PlayState {
  explicit PlayState(uint32_t playBufferBytes) : mainLoop(playBufferBytes, 0) {}

  std::atomic<uint32_t> totalMeasure{0};  // measure now playing
  std::atomic<uint32_t> loopPos{0};       // bytes of it already handed to the device
  std::atomic<uint32_t> oldMeasure{0};    // measure whose successor has been prepared
  std::atomic<int32_t> dropOut{0};        // measures that began before they were ready
  std::atomic<int32_t> preLoadCount{0};   // measures still to replay silently
  std::vector<uint8_t> mainLoop;          // two halves (one in the first edition)
};

}  // namespace quorvane
