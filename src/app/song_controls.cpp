#include "app/song_controls.h"

#include "song/engine.h"
#include "song/song_position.h"

namespace quorvane {

void SongControls::setPausedByUser(bool paused) {
  if (engine_.pause.pausedByUser() != paused) engine_.pause.toggleByUser();
}

void SongControls::back() {
  seekBack(engine_);
}

void SongControls::forward() {
  seekForward(engine_);
}

void SongControls::restart() {
  seekRestart(engine_);
}

void SongControls::jump(std::string_view typed) {
  seekJump(engine_, typed);
}

bool SongControls::pausedByUser() const {
  return engine_.pause.pausedByUser();
}

bool SongControls::replayDue() const {
  return engine_.play.preLoadCount.load(std::memory_order_relaxed) > 0;
}

PlayingPosition SongControls::playing() const {
  AudioLock lock(engine_.host);
  return {.measure = engine_.play.totalMeasure.load(std::memory_order_relaxed),
          .loopPos = engine_.play.loopPos.load(std::memory_order_relaxed)};
}

}  // namespace quorvane
