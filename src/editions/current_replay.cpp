/*
 * Counts down the pending silent replay one measure per call, moving preLoadCount and totalMeasure
 * in two separate locked steps with the notice drawn between them.
 */
#include "editions/current_replay.h"

#include "editions/current_notices.h"
#include "song/engine.h"
#include "song/engine_audio.h"

namespace quorvane {

namespace {
constexpr int32_t kLastStepsMixedTwice = 1;
}  // namespace

void replayStep(Engine& engine) {
  PlayState& play = engine.play;
  if (play.preLoadCount.load(std::memory_order_relaxed) <= 0) return;
  int32_t left;
  {
    AudioLock lock(engine.host);
    left = play.preLoadCount.load(std::memory_order_relaxed) - 1;
    play.preLoadCount.store(left, std::memory_order_release);
  }
  showNotice(engine.host, kCurrentReplay, left > 0 ? kReplayNotice : nullptr);
  {
    AudioLock lock(engine.host);
    play.totalMeasure.fetch_add(1, std::memory_order_relaxed);
  }
  // A count of 3 leaves 2 and returns here; counts of 2 and 1 leave 1 and 0 and go on to mix.
  if (left > kLastStepsMixedTwice) return;
  // The measure's own work mixes into the same half right after, unless it
  // was prepared already.
  if (play.totalMeasure.load(std::memory_order_relaxed) !=
      play.oldMeasure.load(std::memory_order_relaxed)) {
    remixUnheard(engine);
  } else {
    remixLoops(engine);
  }
}

}  // namespace quorvane
