/*
 * Runs the start in a fixed order: the digit request reads totalMeasure after the rewind, and
 * seeding follows the wait.
 */
#include "editions/current_start.h"

#include "song/engine.h"
#include "song/seed_handoff.h"
#include "song/song_position.h"

namespace quorvane {

void rewindAndSeed(Engine& engine) {
  rewindForReplay(engine);
  requestDigits(engine, engine.play.totalMeasure.load());
  awaitFirstDigits(engine);
  applySeed(engine);
}

}  // namespace quorvane
