#include "editions/classic_callback.h"

#include <algorithm>
#include <cstring>

#include "audio/audio_format.h"
#include "audio/mixdown.h"
#include "shell/engine.h"

namespace quorvane {

void fillStreamFromOneMeasure(Engine& engine, uint8_t* stream, int len) {
  PlayState& play = engine.play;
  uint32_t remaining = static_cast<uint32_t>(len);
  uint32_t written = 0;
  while (remaining != 0) {
    const uint32_t loopPos = play.loopPos.load(std::memory_order_relaxed);
    const uint32_t chunk = std::min(kMeasureBytes - loopPos, remaining);
    std::memcpy(stream + written, play.mainLoop.data() + loopPos, chunk);
    written += chunk;
    remaining -= chunk;
    if (loopPos + chunk < kMeasureBytes) {
      play.loopPos.store(loopPos + chunk, std::memory_order_relaxed);
      continue;
    }
    // A measure whose work has not finished is counted; its slots are mixed
    // as they stand.
    const uint32_t measure = play.totalMeasure.load(std::memory_order_relaxed);
    if (play.oldMeasure.load(std::memory_order_acquire) != measure) {
      play.dropOut.fetch_add(1, std::memory_order_relaxed);
    }
    // Still numbered as the measure that has just ended, the mixdown
    // prepares its successor; the rest of the request plays the new mix.
    remixLoops(engine);
    play.loopPos.store(0, std::memory_order_relaxed);
    play.totalMeasure.store(measure + 1, std::memory_order_release);
  }
}

}  // namespace quorvane
