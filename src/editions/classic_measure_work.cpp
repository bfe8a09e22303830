/*
 * Maps a measure to its section by whole division: 64 to 95 give 2.
 */
#include "editions/classic_measure_work.h"

#include "score/audio_format.h"
#include "song/engine.h"
#include "song/song_driver.h"

namespace quorvane {

void loadSectionInLine(Engine& engine, uint32_t m) {
  loadSectionMaterial(engine, m / kMeasuresPerSection);
}

}  // namespace quorvane
