#include "audio/device_callback.h"

#include <cstring>

#include "audio/audio_format.h"
#include "shell/engine.h"

namespace quorvane {

namespace {

// Measure M plays from half (M + 1) mod 2 while the main thread writes half
// M mod 2 for M + 1.
uint32_t halfOffset(uint32_t measure) { return ((measure + 1) % 2) * kMeasureBytes; }

// The half of `measure` is complete once the work for the measure before it
// has finished (oldMeasure is measure - 1 or later). After a dropout it is
// still being written: that measure plays silence instead of a torn buffer.
bool halfIsReady(const PlayState& play, uint32_t measure) {
  const uint32_t prepared = play.oldMeasure.load(std::memory_order_acquire);
  return prepared == measure || prepared == measure - 1;
}

}  // namespace

void fillStream(Engine& engine, uint8_t* stream, int len) {
  PlayState& play = engine.play;
  uint32_t remaining = static_cast<uint32_t>(len);
  uint32_t written = 0;
  while (remaining != 0) {
    const uint32_t loopPos = play.loopPos.load(std::memory_order_relaxed);
    const uint32_t measure = play.totalMeasure.load(std::memory_order_relaxed);
    const uint32_t chunk = std::min(kMeasureBytes - loopPos, remaining);
    if (play.preLoadCount.load(std::memory_order_acquire) == 0 && halfIsReady(play, measure)) {
      std::memcpy(stream + written, play.mainLoop.data() + halfOffset(measure) + loopPos, chunk);
    } else {
      std::memset(stream + written, 0, chunk);
    }
    written += chunk;
    remaining -= chunk;
    if (loopPos + chunk == kMeasureBytes) {
      if (play.oldMeasure.load(std::memory_order_acquire) != measure) {
        play.dropOut.fetch_add(1, std::memory_order_relaxed);
      }
      play.loopPos.store(0, std::memory_order_relaxed);
      play.totalMeasure.store(measure + 1, std::memory_order_release);
    } else {
      play.loopPos.store(loopPos + chunk, std::memory_order_relaxed);
    }
  }
}

}  // namespace quorvane
