#include "song/song_driver.h"

#include "score/audio_format.h"
#include "song/engine.h"
#include "song/song_notice.h"
#include "song/song_position.h"

namespace quorvane {

namespace {

constexpr const char* kDrumKitError = "Couldn't open audio file";
// The current edition's replay: with two steps still due both halves are
// mixed again before the device is released; the last steps mix once more,
// which advances the fade-ins one extra time.
constexpr int32_t kReplayStepsBeforeHeard = 2;
constexpr int32_t kLastStepsMixedTwice = 1;

// One measure of a pending silent replay: the notice, then the step under
// one audio lock. Where the callback mixes, the step mixes the one measure
// of buffer under the same lock (never both at once), in full only for the
// last step, as the next one mixes it again. Where the main thread mixes,
// the last steps mix into the half that the measure's own work mixes right
// after, unless it was prepared already. The first edition's notice stays
// until the panel's measure line covers it.
void replayStep(Engine& engine) {
  Transport& transport = engine.transport();
  if (!transport.replayDue()) return;
  const EditionRules& rules = engine.rules();
  Mixer& mixer = engine.mixer();
  const bool devicePaused = transport.pause().devicePaused();
  const bool last = transport.preLoadCount() <= 1;
  showNotice(engine.host(), rules.replayNotice,
             last && rules.replayNoticeBlanked ? nullptr : kReplayNotice);
  if (rules.mixdown == MixThread::kCallback) {
    transport.replayStep([&](int32_t due) {
      if (due > 1) {
        mixer.mixUnheard(devicePaused);
      } else {
        mixer.mix();
      }
    });
    return;
  }
  const int32_t left = transport.replayStep([](int32_t) {});
  if (left > kLastStepsMixedTwice) return;
  if (transport.measureToPrepare()) {
    mixer.mixUnheard(devicePaused);
  } else {
    mixer.mix();
  }
}

void showPiWait(Engine& engine, bool waiting) {
  showNotice(engine.host(), engine.rules().piWaitNotice, waiting ? kPiWaitNotice : nullptr);
}

// The wait inside the song: the notice (unless a silent replay is running)
// and the device paused until the worker is done, then the blank.
void awaitDigits(Engine& engine) {
  if (engine.seeds().ready()) return;
  if (!engine.transport().replayDue()) showPiWait(engine, true);
  engine.transport().pause().hold();
  engine.seeds().wait();
  showPiWait(engine, false);
}

// Section start: the samples of section m / 32, loaded in line before
// anything of the measure is built, or taken over from the loaders. Waiting
// for a late loader holds the device; the hold ends with the rest of the
// measure's work, and only once no replay is due: resuming here, inside a
// replay, would let the device count silent measures and start the music
// partway into one.
void beginSection(Engine& engine, uint32_t m) {
  const uint32_t section = m / kMeasuresPerSection;
  SectionMaterial& material = engine.material();
  if (engine.rules().loading == SectionLoading::kInLine) {
    engine.composer().beginSection(section, material.loadInLine(section));
    return;
  }
  if (!material.loadersDone()) engine.transport().pause().hold();
  engine.composer().beginSection(section, material.takeUpLoaded());
}

// The hand-off at every eighth measure m: waits for the worker if need be,
// seeds the generator, draws the mixdown's two values where the edition
// draws them at the re-seed, and asks a new worker for m.
void handOffSeed(Engine& engine, uint32_t m, MeasureTrace* trace) {
  awaitDigits(engine);
  const uint32_t seed = engine.seeds().seed(engine.composer().rng());
  if (trace != nullptr) {
    trace->seeded = true;
    trace->seed = seed;
  }
  if (engine.rules().mixValues == MixValueDraws::kAtReseed) {
    engine.composer().drawMixValues(engine.mixer());
  }
  engine.seeds().handOff(m);
}

// Where the main thread mixes: the slots into the half of the play buffer
// that plays next, or only their fades while two replay steps are still due.
void mixMeasure(Engine& engine) {
  if (engine.transport().preLoadCount() >= kReplayStepsBeforeHeard) {
    engine.mixer().mixUnheard(engine.transport().pause().devicePaused());
  } else {
    engine.mixer().mix();
  }
}

void endTrace(MeasureTrace& trace, const Engine& engine, uint64_t drawsAtStart) {
  trace.draws = engine.composer().rng().draws() - drawsAtStart;
  trace.intRand1 = engine.mixer().intRand1();
  trace.intRand2 = engine.mixer().intRand2();
  trace.primary = engine.composer().arranger().actualSample;
  trace.secondary = engine.composer().arranger().actualSecSample;
  const MixdownReport& mixdown = engine.mixer().lastMixdown();
  trace.variation = mixdown.variation;
  trace.wraps = mixdown.wraps;
  trace.clips = mixdown.clips;
}

}  // namespace

bool loadStartMaterial(Engine& engine) {
  engine.readStartPosition();
  const uint32_t section = engine.transport().totalMeasure() / kMeasuresPerSection;
  const bool drumKitLoaded = engine.material().loadStart(section);
  engine.composer().beginSection(section, engine.material().takeUpLoaded());
  if (!drumKitLoaded) {
    engine.host().showError(kDrumKitError);
    return false;
  }
  return true;
}

void startSong(Engine& engine) {
  Transport& transport = engine.transport();
  SeedChannel& seeds = engine.seeds();
  if (engine.rules().start == SongStart::kWarmUpFirst) {
    // Nothing has drawn since the program started, so the warm-up is where
    // the song's generator begins, as if it came right after the caption.
    warmUpGenerator(engine.composer().rng());
    // piPos stays 0 until the first re-seed.
    seeds.start(static_cast<int32_t>(transport.totalMeasure()));
    rewindForReplay(engine);
    return;
  }
  rewindForReplay(engine);
  seeds.handOff(transport.totalMeasure());
  // The first wait: no notice while it lasts, only the blank after.
  if (!seeds.ready()) {
    seeds.wait();
    showPiWait(engine, false);
  }
  seeds.seed(engine.composer().rng());
}

void prepareMeasure(Engine& engine, MeasureTrace* trace) {
  Transport& transport = engine.transport();
  Composer& composer = engine.composer();
  const EditionRules& rules = engine.rules();
  const uint32_t m = transport.totalMeasure();
  const uint64_t drawsAtStart = composer.rng().draws();
  if (trace != nullptr) {
    *trace = MeasureTrace{};
    trace->measure = m;
  }

  // Where the mixdown's two values are drawn per measure, they come before any re-seed.
  if (rules.mixValues == MixValueDraws::kEveryMeasure) composer.drawMixValues(engine.mixer());
  engine.savePosition(m);
  if (m % kMeasuresPerSection == 0) beginSection(engine, m);
  if (m % kMeasuresPerGroup == 0) handOffSeed(engine, m, trace);
  // Starts the device after start-up and ends every hold once no replay is due.
  if (transport.preLoadCount() == 0) transport.pause().release();

  composer.compose(m, engine.material(), engine.mixer(),
                   trace != nullptr ? &trace->slots : nullptr);
  if (rules.mixdown == MixThread::kMainThread) mixMeasure(engine);
  if (rules.loading == SectionLoading::kLoaders) engine.material().startLoadersAt(m);
  rules.showStatus(engine.host(), engine.status(m));

  if (trace != nullptr) endTrace(*trace, engine, drawsAtStart);
  transport.publishPrepared();
}

bool mainLoopStep(Engine& engine, MeasureTrace* trace) {
  replayStep(engine);
  if (!engine.transport().measureToPrepare()) return false;
  prepareMeasure(engine, trace);
  return true;
}

}  // namespace quorvane
