#include "shell/song_driver.h"

#include "audio/audio_format.h"
#include "audio/sample_loading.h"
#include "audio/sample_tables.h"
#include "shell/arrangement_tables.h"
#include "shell/engine.h"
#include "shell/measure_arranger.h"
#include "shell/seed_handoff.h"
#include "shell/song_position.h"

namespace quorvane {

namespace {
constexpr const char* kDrumKitError = "Couldn't open audio file";
}  // namespace

void loadSectionMaterial(Engine& engine, uint32_t section) {
  ArrangerState& arranger = engine.arranger;
  arranger.actualSample = primaryForSection(section);
  loadMainSample(engine, arranger.actualSample);
  arranger.sectionPhase = static_cast<int>(section % kSectionPhases);
  arranger.actualSecSample = secondaryForSection(section, engine.edition.secondaryColumns);
  loadSecondarySample(engine, arranger.actualSecSample);
}

bool loadStartMaterial(Engine& engine) {
  readStartPosition(engine);
  loadSectionMaterial(engine, engine.play.totalMeasure.load() / kMeasuresPerSection);
  // A section start that no loader has served yet (a seek right after
  // start-up) keeps this material under its own numbers.
  SampleLibrary& samples = engine.samples;
  samples.newActualSample = engine.arranger.actualSample;
  samples.newActualSecSample = engine.arranger.actualSecSample;
  samples.priSampleLoaded.store(true, std::memory_order_release);
  samples.secSampleLoaded.store(true, std::memory_order_release);
  if (!loadDrumKit(engine)) {
    engine.host.showError(kDrumKitError);
    return false;
  }
  return true;
}

void rewindAndSeed(Engine& engine) {
  rewindForReplay(engine);
  requestDigits(engine, engine.play.totalMeasure.load());
  awaitFirstDigits(engine);
  applySeed(engine);
}

void startSong(Engine& engine) {
  engine.edition.startSong(engine);
}

bool mainLoopStep(Engine& engine) {
  engine.edition.replayStep(engine);
  if (engine.play.totalMeasure.load(std::memory_order_acquire) ==
      engine.play.oldMeasure.load(std::memory_order_relaxed)) {
    return false;
  }
  arrangeMeasure(engine);
  return true;
}

}  // namespace quorvane
