/*
 * Composes one measure by drawing random values and turning them into step patterns, offsets and
 * volumes for the sequencer and the drum voices. composeMeasure finds the measure's place in its
 * section and in its group of eight, then runs the mid-section drums, the section start, the
 * group's layers and the primary layer in that order. Values drawn at a section start stay in the
 * arranger state for the secondary layers of later measures. All draws come from one generator, so
 * adding, dropping or moving one changes everything drawn after it.
 */
#include "song/measure_arranger.h"

#include "score/arrangement_tables.h"
#include "score/audio_format.h"
#include "score/drum_kit_tables.h"
#include "score/sample_tables.h"
#include "sequencer/drum_voices.h"
#include "sequencer/step_sequencer.h"
#include "song/engine.h"
#include "song/flag_wait.h"

namespace quorvane {

namespace {

// Multiplying by 2^16 + 1 copies the low half into the high half: 0x0010 becomes 0x00100010, steps
// 4 and 20. The pattern must fit in 16 bits, or its upper bits add into the copy.
constexpr uint32_t kSpreadOverMeasure = 65537;  // a 16-step pattern, played in both halves
constexpr uint32_t kEvenStepsOnly = 0x55555555;
constexpr int kPrimarySlotCount = 8;
constexpr uint32_t kMidSection = 16;
constexpr uint32_t kSecondaryBOffset = 10000000;  // the sequencer folds it into the sample
constexpr uint32_t kPrimaryOffsetScale = 32692;
constexpr uint32_t kSecondaryOffsetScale = 100;
constexpr int kOddMeasureDivisor = 10;  // odd measures play the primary layer far quieter
constexpr int kRideVolume = -20;
// Both kick masks have bits 0, 4, 8 and so on up to 28; the accent mask adds bit 2.
constexpr uint32_t kKickAccentMask = 0x11111115;
constexpr uint32_t kKickBaseMask = 0x11111111;

// Slots 0 to 7 belong to the primary layer, one for each place in the group, so the fixed slots
// start at 8. kAccentOrRide is shared: an accent at place 0, a ride at place 4.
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
  // The mask tables repeat after kMaskRows sections.
  int maskRow() const { return static_cast<int>(section % kMaskRows); }
};

// Measure 35, with 32 measures to a section, is section 1, offset 3, place 3 of its group.
MeasurePlace placeOf(uint32_t m) {
  return {m, m / kMeasuresPerSection, m % kMeasuresPerSection, m % kMeasuresPerGroup};
}

int repeatModeFor(const Engine& engine, const MeasurePlace& place) {
  // The table is flat, with one row of eight entries for each section phase.
  return repeatProfile[engine.arranger.sectionPhase * kMeasuresPerGroup + place.group];
}

// A pattern drawn as one value: with seqDouble the step before every hit sounds too.
uint32_t doubled(uint32_t pattern, int row) {
  // Halving moves each hit one step earlier: 0x0004 becomes 0x0006. A hit on step 0 has no step
  // before it, so nothing is added for it.
  return seqDouble[row] != 0 ? pattern | (pattern / 2) : pattern;
}

uint32_t secondaryPattern(const Engine& engine, uint32_t pattern, int row) {
  if (engine.rules.work.secondaryDoubled) pattern = doubled(pattern, row);
  // Masking comes after the doubling, so a step the doubling adds can still be removed. 0x0002
  // doubles to 0x0003, and the even-step mask leaves step 0.
  return pattern & secMaskArray[row] & kEvenStepsOnly;
}

// Unsigned, so that products made from draws wrap instead of overflowing a signed int.
uint32_t draw(Engine& engine) {
  return static_cast<uint32_t>(engine.rng.next());
}

// Offset 16 is also place 0 of a group, so groupLayers builds kAccentA and kAccentOrRide again in
// the same measure.
void midSectionDrums(Engine& engine, const SequencerContext& sq) {
  buildAccent(sq, kAccentA, 2);
  buildAccent(sq, kAccentOrRide, 1);
  buildKick(sq, kKickBase, 0, kKickBaseMask, true);
  // This draw belongs between the two kicks; taking it earlier would change the order of the
  // song's draws.
  engine.arranger.randTemp = engine.rng.next();
  buildKick(sq, kKickAccent, engine.arranger.randTemp % kicks, kKickAccentMask, true);
}

void releasePrimaryLayers(const SequencerContext& sq) {
  for (int slot = 0; slot < kPrimarySlotCount; ++slot) releaseSlot(sq, slot);
}

void drawSectionDraws(Engine& engine) {
  SectionDraws& d = engine.arranger.sectionDraws;
  // The order of this list is the draw order: two values for each field, entry [0] before [1],
  // twelve in all. Reordering it gives another song from the same seed.
  for (int* field :
       {d.maskDraw, d.spareDraw, d.offsetHighDraw, d.offsetLowDraw, d.lengthDraw, d.advanceDraw}) {
    field[0] = engine.rng.next();
    field[1] = engine.rng.next();
  }
}

void secondaryLayers(Engine& engine, const SequencerContext& sq, const MeasurePlace& place) {
  // A loader still replacing the material a layer is about to read (possible
  // only after a seek or a late measure skipped the section start) is waited
  // for; reading it meanwhile would read a buffer being freed.
  waitForFlag(engine.host, engine.samples.secSampleLoaded);
  const SectionDraws& d = engine.arranger.sectionDraws;
  const SampleLibrary& samples = engine.samples;
  // This runs at place 0 only, where m % 16 is 0 or 8, so the index is 0 or 1. Measure 296 gives 8
  // and takes entry [1].
  const int i = static_cast<int>((place.m % 16) / 8);
  const int row = place.maskRow();
  const int volume = secVolumeArray[engine.arranger.actualSecSample];
  // Doubling keeps the byte offset even, at the start of a 16-bit sample: draws 3 and 7 give (300
  // + 7) * 2 = 614.
  const uint32_t offset =
      static_cast<uint32_t>(d.offsetHighDraw[i] * kSecondaryOffsetScale + d.offsetLowDraw[i]) * 2;
  const uint32_t stepLen = engine.rules.work.secondaryStepLen(d.lengthDraw[i]);
  const uint32_t advance = static_cast<uint32_t>(d.advanceDraw[i]) & 15;
  const int repeatMode = repeatModeFor(engine, place);
  // The division truncates before the doubling: a volume of 50 gives 32, not 33.
  const int mixLevel = (volume / 3) * 2;
  const uint32_t maskA = secondaryPattern(engine, static_cast<uint32_t>(d.maskDraw[i]), row);
  const SequenceRequest layerA{.sample = samples.secondarySample,
                               .sampleLen = samples.secondarySampleLen,
                               .stepMask = maskA * kSpreadOverMeasure,
                               .sampleOffset = offset,
                               .stepLen = stepLen,
                               .stepAdvance = advance,
                               .echo = true,
                               .slot = kSecondaryA,
                               .volume = volume - kSecondaryVolumeCut,
                               .repeatMode = repeatMode,
                               .mixLevel = mixLevel};
  BuildSequence(sq, layerA);

  // Layer A reuses the pattern drawn at the section start, while this one is drawn anew each time,
  // so B changes where A repeats.
  const uint32_t patternB = draw(engine);
  draw(engine);  // drawn and never used
  const uint32_t maskB = secondaryPattern(engine, patternB, row);
  // B shares A's material, length, advance and volume; just the pattern, the offset and the slot
  // differ.
  SequenceRequest layerB = layerA;
  layerB.stepMask = maskB * kSpreadOverMeasure;
  layerB.sampleOffset = offset + kSecondaryBOffset;
  layerB.slot = kSecondaryB;
  BuildSequence(sq, layerB);
}

void rideLayer(Engine& engine, const SequencerContext& sq, int slot, uint32_t stepLen) {
  const uint32_t pattern = draw(engine);
  // The pattern is drawn before the cell, in separate statements, which fixes their order. The
  // remainder keeps the index below rides.
  const uint32_t cell = static_cast<uint32_t>(rideList[draw(engine) % rides]);
  BuildSequence(sq, {.sample = engine.samples.drumSample,
                     .sampleLen = engine.samples.drumSampleLen,
                     .stepMask = pattern * kSpreadOverMeasure,
                     .sampleOffset = cell * kDrumCellBytes,
                     .stepLen = stepLen,
                     .echo = true,
                     .slot = slot,
                     .volume = kRideVolume,
                     .randomLen = true,
                     .mixLevel = kSilentVolume});
}

void groupLayers(Engine& engine, const SequencerContext& sq, const MeasurePlace& place) {
  // The order of calls within a case is part of the draw order, and so are the draws whose result
  // is dropped.
  switch (place.group) {
    case 0:
      secondaryLayers(engine, sq, place);
      buildAccent(sq, kAccentA, 2);
      buildAccent(sq, kAccentOrRide, 1);
      buildAccent(sq, kAccentE, 1);
      rideLayer(engine, sq, kRideA, 2 * kStepBytes);
      break;
    case 1:
      buildAccent(sq, kAccentF, 2);
      buildSnare(sq, kSnareA);
      buildSnare(sq, kSnareC);
      buildOffHH(sq, kHiHatA, 2);
      break;
    case 2:
      draw(engine);  // drawn and never used
      buildAccent(sq, kAccentB, 2);
      break;
    case 4:
      buildAccent(sq, kAccentC, 3);
      buildAccent(sq, kAccentG, 2);
      rideLayer(engine, sq, kAccentOrRide, kStepBytes);
      break;
    case 5: {
      buildSnare(sq, kSnareB);
      buildOffHH(sq, kHiHatB, 1);
      // Drawn after the snare and the hi-hat are built, and before the kick that uses it.
      const int kick = static_cast<int>(draw(engine) % kicks);
      buildKick(sq, kKickAccent, kick, kKickAccentMask, true);
      break;
    }
    case 6:
      draw(engine);  // drawn and never used
      buildAccent(sq, kAccentD, 3);
      break;
    default:  // 3 and 7 rest
      break;
  }
}

void primaryLayer(Engine& engine, const SequencerContext& sq, const MeasurePlace& place) {
  // A jump can lead here while the loader is still replacing the material, so mainSample and its
  // length are read only after this wait.
  waitForFlag(engine.host, engine.samples.priSampleLoaded);
  const int row = place.maskRow();
  const int sample = engine.arranger.actualSample;
  uint32_t pattern = draw(engine);
  draw(engine);  // drawn and never used
  pattern = doubled(pattern, row) & priMaskArray[row];
  const uint32_t advance = draw(engine) % 16;
  // lengthDivArray must hold no zero for this sample. A draw of 1000 with a divisor of 4 gives a
  // length of 500.
  const uint32_t length = (draw(engine) * 2) / static_cast<uint32_t>(lengthDivArray[sample]);
  // Two statements rather than one expression, because C++ does not fix the order in which the
  // operands of a sum are evaluated.
  const uint32_t high = draw(engine);
  const uint32_t low = draw(engine);
  // Draws of 1 and 5 give (32692 + 5) * 2 = 65394, again an even byte offset.
  const uint32_t offset = (high * kPrimaryOffsetScale + low) * 2;
  int volume = sampleVolArray[sample] - kPrimaryVolumeCut;
  // Integer division: a table value of 65 less the cut of 10 is 55, and an odd measure plays it at
  // 5.
  if (place.m % 2 != 0) volume /= kOddMeasureDivisor;
  const SampleLibrary& samples = engine.samples;
  BuildSequence(sq, {.sample = samples.mainSample,
                     .sampleLen = samples.mainSampleLen,
                     .stepMask = pattern * kSpreadOverMeasure,
                     .sampleOffset = offset,
                     .stepLen = length,
                     .stepAdvance = advance,
                     .echo = true,
                     .slot = static_cast<int>(place.group),
                     .volume = volume,
                     .repeatMode = repeatModeFor(engine, place),
                     .mixLevel = kSilentVolume});
}

}  // namespace

// The drawing is done before the lock is taken. Both stores share one lock, so a callback cannot
// mix with one new value and one old.
void drawMixValues(Engine& engine) {
  const int intRand1 = engine.rng.next();
  const int intRand2 = engine.rng.next();
  // The first edition's callback mixes at every measure end and reads them.
  AudioLock lock(engine.host);
  engine.arranger.intRand1 = intRand1;
  engine.arranger.intRand2 = intRand2;
}

void composeMeasure(Engine& engine, uint32_t m) {
  const MeasurePlace place = placeOf(m);
  const SequencerContext sq = engine.sequencerContext(m);
  if (place.offset == kMidSection) midSectionDrums(engine, sq);
  if (place.offset == 0) {
    // The old section's primary layers go before primaryLayer fills the first slot of the new one.
    releasePrimaryLayers(sq);
    // This must come before groupLayers: offset 0 is also place 0, whose secondary layers read
    // these draws in the same measure.
    drawSectionDraws(engine);
  }
  groupLayers(engine, sq, place);
  // Past lastPrimaryOffset no primary layer is built and none of its draws are taken, so this
  // limit also shapes the draw sequence.
  if (place.offset <= engine.rules.work.lastPrimaryOffset) primaryLayer(engine, sq, place);
}

}  // namespace quorvane
