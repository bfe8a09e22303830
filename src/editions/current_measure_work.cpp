#include "editions/current_measure_work.h"

#include "score/arrangement_tables.h"
#include "score/audio_format.h"
#include "song/engine.h"
#include "song/engine_audio.h"
#include "song/flag_wait.h"
#include "song/sample_loaders.h"

namespace quorvane {

namespace {
constexpr uint32_t kSecondaryLoaderOffset = 24;
constexpr uint32_t kPrimaryLoaderOffset = 30;
constexpr int32_t kReplayStepsBeforeHeard = 2;
}  // namespace

// A late loader holds the device. The hold ends with the rest of the
// measure's work, and only once no replay is due: resuming here, inside a
// replay, would let the device count silent measures and start the music
// partway into one.
void takeOverLoadedSection(Engine& engine, uint32_t m) {
  SampleLibrary& samples = engine.samples;
  if (!samples.priSampleLoaded.load(std::memory_order_acquire) ||
      !samples.secSampleLoaded.load(std::memory_order_acquire)) {
    engine.pause.hold();
    waitForFlag(engine.host, samples.priSampleLoaded);
    waitForFlag(engine.host, samples.secSampleLoaded);
  }
  engine.arranger.actualSample = samples.newActualSample;
  engine.arranger.actualSecSample = samples.newActualSecSample;
  engine.arranger.sectionPhase = static_cast<int>((m / kMeasuresPerSection) % kSectionPhases);
}

void mixAndStartLoaders(Engine& engine, uint32_t m) {
  // With two replay steps still due, both halves are mixed again before the
  // device is released.
  if (engine.play.preLoadCount.load(std::memory_order_relaxed) >= kReplayStepsBeforeHeard) {
    remixUnheard(engine);
  } else {
    remixLoops(engine);
  }
  const uint32_t offset = m % kMeasuresPerSection;
  if (offset == kSecondaryLoaderOffset) startSecondaryLoader(engine, m);
  if (offset == kPrimaryLoaderOffset) startPrimaryLoader(engine, m);
}

}  // namespace quorvane
