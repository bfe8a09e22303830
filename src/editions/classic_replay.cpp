#include "editions/classic_replay.h"

#include "editions/classic_notices.h"
#include "editions/current_notices.h"
#include "song/engine.h"
#include "song/engine_audio.h"

namespace quorvane {

void classicReplayStep(Engine& engine) {
  PlayState& play = engine.play;
  if (play.preLoadCount.load(std::memory_order_relaxed) <= 0) return;
  showNotice(engine.host, kClassicNotice, kReplayNotice);
  {
    // The callback mixes too, into the same buffer: never both at once.
    AudioLock lock(engine.host);
    play.totalMeasure.fetch_add(1, std::memory_order_relaxed);
    // The one measure of buffer is mixed again by the next step, if any.
    if (play.preLoadCount.load(std::memory_order_relaxed) > 1) {
      remixUnheard(engine);
    } else {
      remixLoops(engine);
    }
  }
  play.preLoadCount.fetch_sub(1, std::memory_order_relaxed);
}

}  // namespace quorvane
