#include "shell/measure_arranger.h"

#include <cstdio>

#include "audio/audio_format.h"
#include "audio/mixdown.h"
#include "audio/sample_loading.h"
#include "audio/sample_tables.h"
#include "shell/arrangement_tables.h"
#include "shell/engine.h"
#include "shell/song_notices.h"
#include "synth/drum_kit_tables.h"
#include "synth/drum_voices.h"
#include "synth/step_sequencer.h"

namespace quorvane {

namespace {

constexpr uint32_t kSpreadOverMeasure = 65537;  // a 16-step pattern, played in both halves
constexpr uint32_t kEvenStepsOnly = 0x55555555;
constexpr int kPrimarySlotCount = 8;
constexpr uint32_t kMidSection = 16;
constexpr uint32_t kSecondaryLoaderOffset = 24;
constexpr uint32_t kPrimaryLoaderOffset = 30;
constexpr uint32_t kSecondaryBOffset = 10000000;  // the sequencer folds it into the sample
constexpr uint32_t kPrimaryOffsetScale = 32692;
constexpr uint32_t kSecondaryOffsetScale = 100;
constexpr int kSecondaryVolumeCut = 20;
constexpr int kPrimaryVolumeCut = 10;
constexpr int kOddMeasureDivisor = 10;  // odd measures play the primary layer far quieter
constexpr int kRideVolume = -20;
constexpr uint32_t kKickAccentMask = 0x11111115;
constexpr uint32_t kKickBaseMask = 0x11111111;

enum Slot : int {
  kHiHatB = 8,
  kHiHatA = 9,
  kAccentA = 10,
  kAccentB = 11,
  kAccentC = 12,
  kAccentD = 13,
  kSnareA = 14,
  kSnareB = 15,
  kRideA = 16,
  kAccentOrRide = 17,
  kAccentE = 18,
  kKickBase = 19,
  kKickAccent = 20,
  kSnareC = 21,
  kAccentF = 22,
  kAccentG = 23,
  kSecondaryA = 24,
  kSecondaryB = 25,
};

struct MeasurePlace {
  uint32_t m;
  uint32_t section;
  uint32_t offset;  // within the section
  uint32_t group;   // place within the group of eight
  int maskRow() const { return static_cast<int>(section % kMaskRows); }
};

MeasurePlace placeOf(uint32_t m) {
  return {m, m / kMeasuresPerSection, m % kMeasuresPerSection, m % kMeasuresPerGroup};
}

int repeatModeFor(const Engine& engine, const MeasurePlace& place) {
  return repeatProfile[engine.arranger.sectionPhase * kMeasuresPerGroup + place.group];
}

// A pattern drawn as one value: with seqDouble the step before every hit sounds too.
uint32_t doubled(uint32_t pattern, int row) {
  return seqDouble[row] != 0 ? pattern | (pattern / 2) : pattern;
}

uint32_t secondaryPattern(const Engine& engine, uint32_t pattern, int row) {
  if (engine.edition.work.secondaryDoubled) pattern = doubled(pattern, row);
  return pattern & secMaskArray[row] & kEvenStepsOnly;
}

uint32_t draw(Engine& engine) {
  return static_cast<uint32_t>(engine.rng.next());
}

// A loader still replacing the material a layer is about to read (possible
// only after a seek or a late measure skipped the section start) is waited
// for; reading it meanwhile would read a buffer being freed.
void awaitLoader(Engine& engine, const std::atomic<bool>& loaded) {
  while (!loaded.load(std::memory_order_acquire)) engine.host.delay(1);
}

void midSectionDrums(Engine& engine) {
  buildAccent(engine, kAccentA, 2);
  buildAccent(engine, kAccentOrRide, 1);
  buildKick(engine, kKickBase, 0, kKickBaseMask, true);
  engine.arranger.randTemp = engine.rng.next();
  buildKick(engine, kKickAccent, engine.arranger.randTemp % kicks, kKickAccentMask, true);
}

void releasePrimaryLayers(Engine& engine) {
  for (int slot = 0; slot < kPrimarySlotCount; ++slot) releaseSlot(engine, slot);
}

void drawSectionDraws(Engine& engine) {
  SectionDraws& d = engine.arranger.sectionDraws;
  for (int* field :
       {d.maskDraw, d.spareDraw, d.offsetHighDraw, d.offsetLowDraw, d.lengthDraw, d.advanceDraw}) {
    field[0] = engine.rng.next();
    field[1] = engine.rng.next();
  }
}

void secondaryLayers(Engine& engine, const MeasurePlace& place) {
  awaitLoader(engine, engine.samples.secSampleLoaded);
  const SectionDraws& d = engine.arranger.sectionDraws;
  const SampleLibrary& samples = engine.samples;
  const int i = static_cast<int>((place.m % 16) / 8);
  const int row = place.maskRow();
  const int volume = secVolumeArray[engine.arranger.actualSecSample];
  const uint32_t offset =
      static_cast<uint32_t>(d.offsetHighDraw[i] * kSecondaryOffsetScale + d.offsetLowDraw[i]) * 2;
  const uint32_t stepLen = engine.edition.work.secondaryStepLen(d.lengthDraw[i]);
  const uint32_t advance = static_cast<uint32_t>(d.advanceDraw[i]) & 15;
  const int repeatMode = repeatModeFor(engine, place);
  const int mixLevel = (volume / 3) * 2;
  const uint32_t maskA = secondaryPattern(engine, static_cast<uint32_t>(d.maskDraw[i]), row);
  BuildSequence(engine, samples.secondarySample, samples.secondarySampleLen,
                maskA * kSpreadOverMeasure, offset, stepLen, advance, true, kSecondaryA,
                volume - kSecondaryVolumeCut, false, repeatMode, mixLevel);

  const uint32_t patternB = draw(engine);
  draw(engine);  // drawn and never used
  const uint32_t maskB = secondaryPattern(engine, patternB, row);
  BuildSequence(engine, samples.secondarySample, samples.secondarySampleLen,
                maskB * kSpreadOverMeasure, offset + kSecondaryBOffset, stepLen, advance, true,
                kSecondaryB, volume - kSecondaryVolumeCut, false, repeatMode, mixLevel);
}

void rideLayer(Engine& engine, int slot, uint32_t stepLen) {
  const uint32_t pattern = draw(engine);
  const uint32_t cell = static_cast<uint32_t>(rideList[draw(engine) % rides]);
  BuildSequence(engine, engine.samples.drumSample, engine.samples.drumSampleLen,
                pattern * kSpreadOverMeasure, cell * kDrumCellBytes, stepLen, 0, true, slot,
                kRideVolume, true, kNoRepeat, kSilentVolume);
}

void groupLayers(Engine& engine, const MeasurePlace& place) {
  switch (place.group) {
    case 0:
      secondaryLayers(engine, place);
      buildAccent(engine, kAccentA, 2);
      buildAccent(engine, kAccentOrRide, 1);
      buildAccent(engine, kAccentE, 1);
      rideLayer(engine, kRideA, 2 * kStepBytes);
      break;
    case 1:
      buildAccent(engine, kAccentF, 2);
      buildSnare(engine, kSnareA);
      buildSnare(engine, kSnareC);
      buildOffHH(engine, kHiHatA, 2);
      break;
    case 2:
      draw(engine);  // drawn and never used
      buildAccent(engine, kAccentB, 2);
      break;
    case 4:
      buildAccent(engine, kAccentC, 3);
      buildAccent(engine, kAccentG, 2);
      rideLayer(engine, kAccentOrRide, kStepBytes);
      break;
    case 5: {
      buildSnare(engine, kSnareB);
      buildOffHH(engine, kHiHatB, 1);
      const int kick = static_cast<int>(draw(engine) % kicks);
      buildKick(engine, kKickAccent, kick, kKickAccentMask, true);
      break;
    }
    case 6:
      draw(engine);  // drawn and never used
      buildAccent(engine, kAccentD, 3);
      break;
    default:  // 3 and 7 rest
      break;
  }
}

void primaryLayer(Engine& engine, const MeasurePlace& place) {
  awaitLoader(engine, engine.samples.priSampleLoaded);
  const int row = place.maskRow();
  const int sample = engine.arranger.actualSample;
  uint32_t pattern = draw(engine);
  draw(engine);  // drawn and never used
  pattern = doubled(pattern, row) & priMaskArray[row];
  const uint32_t advance = draw(engine) % 16;
  const uint32_t length = (draw(engine) * 2) / static_cast<uint32_t>(lengthDivArray[sample]);
  const uint32_t high = draw(engine);
  const uint32_t low = draw(engine);
  const uint32_t offset = (high * kPrimaryOffsetScale + low) * 2;
  int volume = sampleVolArray[sample] - kPrimaryVolumeCut;
  if (place.m % 2 != 0) volume /= kOddMeasureDivisor;
  const SampleLibrary& samples = engine.samples;
  BuildSequence(engine, samples.mainSample, samples.mainSampleLen, pattern * kSpreadOverMeasure,
                offset, length, advance, true, static_cast<int>(place.group), volume, false,
                repeatModeFor(engine, place), kSilentVolume);
}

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

void takeOverLoadedSection(Engine& engine, uint32_t m) {
  SampleLibrary& samples = engine.samples;
  auto bothLoaded = [&samples] {
    return samples.priSampleLoaded.load(std::memory_order_acquire) &&
           samples.secSampleLoaded.load(std::memory_order_acquire);
  };
  if (!bothLoaded()) {
    engine.host.pauseAudio(true);
    while (!bothLoaded()) engine.host.delay(1);
    engine.host.pauseAudio(false);
  }
  engine.arranger.actualSample = samples.newActualSample;
  engine.arranger.actualSecSample = samples.newActualSecSample;
  engine.arranger.sectionPhase = static_cast<int>((m / kMeasuresPerSection) % kSectionPhases);
}

void mixAndStartLoaders(Engine& engine, uint32_t m) {
  remixLoops(engine);
  const uint32_t offset = m % kMeasuresPerSection;
  if (offset == kSecondaryLoaderOffset) startSecondaryLoader(engine, m);
  if (offset == kPrimaryLoaderOffset) startPrimaryLoader(engine, m);
}

void drawStatusLine(Engine& engine, uint32_t) {
  char line[320];
  std::snprintf(line, sizeof line, kStatusFormat, static_cast<int>(engine.arranger.piPos),
                engine.arranger.shownDigits);
  engine.host.drawText(line, kNoticeGrey, kStatusX, kStatusLine);
  engine.host.flip();
}

void arrangeMeasure(Engine& engine) {
  PlayState& play = engine.play;
  const MeasurePlace place = placeOf(play.totalMeasure.load(std::memory_order_acquire));
  const uint64_t drawsAtStart = engine.rng.draws();
  if (engine.trace) beginTrace(*engine.trace, place.m);

  const MeasureWork& work = engine.edition.work;

  // Where the mixdown's two values are drawn per measure, they come before any re-seed.
  if (work.mixValuesEveryMeasure) {
    engine.arranger.intRand1 = engine.rng.next();
    engine.arranger.intRand2 = engine.rng.next();
  }
  engine.arranger.positionSaveFailed = !engine.positions.save(place.m);
  if (place.offset == 0) work.beginSection(engine, place.m);
  if (place.group == 0) work.reseed(engine, place.m);
  // Starts the device after start-up and ends every pause once no replay is due.
  if (play.preLoadCount.load(std::memory_order_relaxed) == 0) engine.host.pauseAudio(false);

  if (place.offset == kMidSection) midSectionDrums(engine);
  if (place.offset == 0) {
    releasePrimaryLayers(engine);
    drawSectionDraws(engine);
  }
  groupLayers(engine, place);
  if (place.offset <= work.lastPrimaryOffset) primaryLayer(engine, place);
  if (work.afterLayers != nullptr) work.afterLayers(engine, place.m);
  work.showStatus(engine, place.m);

  if (engine.trace) endTrace(*engine.trace, engine, drawsAtStart);
  // The measure is prepared (with its mixdown, where the work makes it): let
  // the callback see it.
  play.oldMeasure.store(play.totalMeasure.load(std::memory_order_acquire),
                        std::memory_order_release);
}

}  // namespace quorvane
