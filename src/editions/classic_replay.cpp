#include "editions/classic_replay.h"

#include "audio/mixdown.h"
#include "editions/classic_notices.h"
#include "shell/engine.h"
#include "shell/song_notices.h"

namespace quorvane {

void classicReplayStep(Engine& engine) {
  PlayState& play = engine.play;
  if (play.preLoadCount.load(std::memory_order_relaxed) <= 0) return;
  engine.host.drawText(kReplayNotice, kClassicGrey, kClassicNoticeX, kClassicNoticeLine);
  engine.host.flip();
  {
    // The callback mixes too, into the same buffer: never both at once.
    AudioLock lock(engine.host);
    play.totalMeasure.fetch_add(1, std::memory_order_relaxed);
    remixLoops(engine);
  }
  play.preLoadCount.fetch_sub(1, std::memory_order_relaxed);
}

}  // namespace quorvane
