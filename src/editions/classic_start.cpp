#include "editions/classic_start.h"

#include "song/engine.h"
#include "song/seed_handoff.h"
#include "song/song_position.h"

namespace quorvane {

uint32_t warmUpGenerator(SongRandom& rng) {
  uint32_t i = 0;
  while (static_cast<uint32_t>(rng.next()) > i) ++i;
  return i + 1;
}

void startClassicSong(Engine& engine) {
  // Nothing has drawn since the program started, so the warm-up is where the
  // song's generator begins, as if it came right after the caption.
  warmUpGenerator(engine.rng);
  // The position as read, all its bits kept; piPos stays 0 until the first re-seed.
  startDigitWorker(engine, static_cast<int32_t>(engine.play.totalMeasure.load()));
  rewindForReplay(engine);
}

}  // namespace quorvane
