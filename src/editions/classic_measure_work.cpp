#include "editions/classic_measure_work.h"

#include "audio/audio_format.h"
#include "shell/engine.h"
#include "shell/seed_handoff.h"
#include "shell/song_driver.h"

namespace quorvane {

void loadSectionInLine(Engine& engine, uint32_t m) {
  loadSectionMaterial(engine, m / kMeasuresPerSection);
}

void reseedWithMixValues(Engine& engine, uint32_t m) {
  awaitDigits(engine);
  applySeed(engine);
  const int intRand1 = engine.rng.next();
  const int intRand2 = engine.rng.next();
  {
    // The callback's mixdown reads them at every measure end.
    AudioLock lock(engine.host);
    engine.arranger.intRand1 = intRand1;
    engine.arranger.intRand2 = intRand2;
  }
  requestDigits(engine, m);
}

}  // namespace quorvane
