#include "song/song_driver.h"

#include "samples/sample_loading.h"
#include "score/arrangement_tables.h"
#include "score/audio_format.h"
#include "score/sample_tables.h"
#include "song/engine.h"
#include "song/measure_arranger.h"
#include "song/seed_handoff.h"
#include "song/song_position.h"

namespace quorvane {

namespace {

constexpr const char* kDrumKitError = "Couldn't open audio file";

// The mixdown fields keep the last mixdown made until the work makes its own.
void beginTrace(MeasureTrace& trace, uint32_t m) {
  const MeasureTrace last = trace;
  trace = MeasureTrace{};
  trace.measure = m;
  trace.variation = last.variation;
  trace.wraps = last.wraps;
  trace.clips = last.clips;
}

void endTrace(MeasureTrace& trace, const Engine& engine, uint64_t drawsAtStart) {
  trace.draws = engine.rng.draws() - drawsAtStart;
  trace.intRand1 = engine.arranger.intRand1;
  trace.intRand2 = engine.arranger.intRand2;
  trace.primary = engine.arranger.actualSample;
  trace.secondary = engine.arranger.actualSecSample;
}

}  // namespace

void loadSectionMaterial(Engine& engine, uint32_t section) {
  ArrangerState& arranger = engine.arranger;
  arranger.actualSample = primaryForSection(section);
  loadMainSample(engine.sampleFiles, arranger.actualSample);
  arranger.sectionPhase = static_cast<int>(section % kSectionPhases);
  arranger.actualSecSample = secondaryForSection(section, engine.rules.secondaryColumns);
  loadSecondarySample(engine.sampleFiles, arranger.actualSecSample);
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
  if (!loadDrumKit(engine.sampleFiles)) {
    engine.host.showError(kDrumKitError);
    return false;
  }
  return true;
}

void startSong(Engine& engine) {
  engine.rules.startSong(engine);
}

void prepareMeasure(Engine& engine) {
  PlayState& play = engine.play;
  const uint32_t m = play.totalMeasure.load(std::memory_order_acquire);
  const uint64_t drawsAtStart = engine.rng.draws();
  if (engine.trace) beginTrace(*engine.trace, m);
  const MeasureWork& work = engine.rules.work;

  // Where the mixdown's two values are drawn per measure, they come before any re-seed.
  if (work.mixValues == MixValueDraws::kEveryMeasure) drawMixValues(engine);
  engine.storedPosition.positionSaveFailed = !engine.positions.save(m);
  if (m % kMeasuresPerSection == 0) work.beginSection(engine, m);
  if (m % kMeasuresPerGroup == 0) handOffSeed(engine, m);
  // Starts the device after start-up and ends every hold once no replay is due.
  if (play.preLoadCount.load(std::memory_order_relaxed) == 0) engine.pause.release();

  composeMeasure(engine, m);
  if (work.afterLayers != nullptr) work.afterLayers(engine, m);
  work.showStatus(engine, m);

  if (engine.trace) endTrace(*engine.trace, engine, drawsAtStart);
  // The measure is prepared (with its mixdown, where the work makes it): let
  // the callback see it.
  play.oldMeasure.store(play.totalMeasure.load(std::memory_order_acquire),
                        std::memory_order_release);
}

bool mainLoopStep(Engine& engine) {
  engine.rules.replayStep(engine);
  if (engine.play.totalMeasure.load(std::memory_order_acquire) ==
      engine.play.oldMeasure.load(std::memory_order_relaxed)) {
    return false;
  }
  prepareMeasure(engine);
  return true;
}

}  // namespace quorvane
