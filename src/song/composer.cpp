/*
 * Turns a measure number into layers in the mixer's slots. compose() splits the number into
 * section, offset and place in the group of eight, then runs the mid-section drums, the section
 * draws, the group's layers and the primary layer, in that order. Drawn patterns, lengths and
 * offsets are shaped by tables picked by section or sample. Slots a measure does not touch are
 * left as earlier measures built them, so the result depends on what was composed before.
 * beginSection() has to set the samples and the phase first, because the layers index their tables
 * with them.
 */
#include "song/composer.h"

#include "score/arrangement_tables.h"
#include "score/audio_format.h"
#include "score/drum_kit_tables.h"
#include "score/sample_tables.h"
#include "sequencer/drum_voices.h"
#include "sequencer/step_sequencer.h"

namespace quorvane {

namespace {

// Multiplying copies the low 16 bits into the high 16: 0x0010 becomes 0x00100010, steps 4 and 20.
constexpr uint32_t kSpreadOverMeasure = 65537;  // a 16-step pattern, played in both halves
constexpr uint32_t kEvenStepsOnly = 0x55555555;
constexpr int kPrimarySlotCount = 8;
constexpr uint32_t kMidSection = 16;
constexpr uint32_t kSecondaryBOffset = 10000000;  // the sequencer folds it into the sample
constexpr uint32_t kPrimaryOffsetScale = 32692;
constexpr uint32_t kSecondaryOffsetScale = 100;
constexpr int kOddMeasureDivisor = 10;  // odd measures play the primary layer far quieter
constexpr int kRideVolume = -20;
// Differs from the base mask only by bit 2; both hold bits 0, 4, 8 and so on up to 28.
constexpr uint32_t kKickAccentMask = 0x11111115;
constexpr uint32_t kKickBaseMask = 0x11111111;

// Numbering starts at 8 because slots 0 to 7 hold the primary layers, one for each place in the
// group. Layers given the same number replace each other, as the accent and the ride do in
// kAccentOrRide.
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

// Measure 296 gives section 9, offset 8 and group 0.
MeasurePlace placeOf(uint32_t m) {
  return {m, m / kMeasuresPerSection, m % kMeasuresPerSection, m % kMeasuresPerGroup};
}

// The profile holds one run of eight entries per phase: phase 1 at place 2 reads entry 10. The
// phase comes from beginSection(), not from the measure number.
int repeatModeFor(const ArrangerState& arranger, const MeasurePlace& place) {
  return repeatProfile[arranger.sectionPhase * kMeasuresPerGroup + place.group];
}

// A pattern drawn as one value: with seqDouble the step before every hit sounds too.
uint32_t doubled(uint32_t pattern, int row) {
  // Halving moves each hit one step earlier: 0x0010 becomes 0x0018, steps 3 and 4. A hit on step 0
  // has no step before it and does not wrap round to the end.
  return seqDouble[row] != 0 ? pattern | (pattern / 2) : pattern;
}

// Doubling has to come before the masks: a hit on odd step 1 (0x0002) becomes 0x0003, and its copy
// on step 0 survives where the row allows it. Masked first, it would be lost.
uint32_t secondaryPattern(const EditionRules& work, uint32_t pattern, int row) {
  if (work.secondaryDoubled) pattern = doubled(pattern, row);
  return pattern & secMaskArray[row] & kEvenStepsOnly;
}

// What a measure's layers read and write besides the sequencer's context.
struct Parts {
  // The same generator the sequencer context carries, so a draw added in any layer shifts the
  // draws of all that follow.
  SongRandom& rng;
  ArrangerState& arranger;
  const EditionRules& rules;
  SectionMaterial& material;
};

uint32_t draw(Parts& parts) {
  return static_cast<uint32_t>(parts.rng.next());
}

// Offset 16 is also place 0 of its group, so groupLayers() builds kAccentA and kAccentOrRide again
// in the same measure. Dropping the calls here would still change the song, since they share its
// generator.
void midSectionDrums(Parts& parts, const SequencerContext& sq) {
  buildAccent(sq, kAccentA, 2);
  buildAccent(sq, kAccentOrRide, 1);
  buildKick(sq, kKickBase, 0, kKickBaseMask, true);
  parts.arranger.randTemp = parts.rng.next();
  buildKick(sq, kKickAccent, parts.arranger.randTemp % kicks, kKickAccentMask, true);
}

void releasePrimaryLayers(const SequencerContext& sq) {
  for (int slot = 0; slot < kPrimarySlotCount; ++slot) releaseSlot(sq, slot);
}

// Takes twelve draws, entry 0 before entry 1 in each pair. Reordering the fields in the list
// changes which draw each one gets.
void drawSectionDraws(Parts& parts) {
  SectionDraws& d = parts.arranger.sectionDraws;
  for (int* field :
       {d.maskDraw, d.spareDraw, d.offsetHighDraw, d.offsetLowDraw, d.lengthDraw, d.advanceDraw}) {
    field[0] = parts.rng.next();
    field[1] = parts.rng.next();
  }
}

// Runs at offsets 0, 8, 16 and 24. Layer A repeats its section draws, so offsets 0 and 16 get the
// same pattern, while layer B draws a fresh pattern each time.
void secondaryLayers(Parts& parts, const SequencerContext& sq, const MeasurePlace& place) {
  const MaterialView material = parts.material.secondary();
  const ArrangerState& arranger = parts.arranger;
  const EditionRules& work = parts.rules;
  const SectionDraws& d = arranger.sectionDraws;
  const int i = static_cast<int>((place.m % 16) / 8);
  const int row = place.maskRow();
  const int volume = secVolumeArray[arranger.actualSecSample];
  // Doubling last keeps the offset even, on a 16-bit sample boundary: draws 3 and 7 give 614.
  const uint32_t offset =
      static_cast<uint32_t>(d.offsetHighDraw[i] * kSecondaryOffsetScale + d.offsetLowDraw[i]) * 2;
  const uint32_t stepLen = secondaryStepLen(work, d.lengthDraw[i]);
  const uint32_t advance = static_cast<uint32_t>(d.advanceDraw[i]) & 15;
  const int repeatMode = repeatModeFor(arranger, place);
  // Taken from the full table volume, before the cut. The division truncates first, so 50 gives
  // 32, not 33.
  const int mixLevel = (volume / 3) * 2;
  const uint32_t maskA = secondaryPattern(work, static_cast<uint32_t>(d.maskDraw[i]), row);
  const SequenceRequest layerA{.sample = material.bytes,
                               .sampleLen = material.length,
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

  const uint32_t patternB = draw(parts);
  draw(parts);  // drawn and never used
  const uint32_t maskB = secondaryPattern(work, patternB, row);
  SequenceRequest layerB = layerA;
  layerB.stepMask = maskB * kSpreadOverMeasure;
  layerB.sampleOffset = offset + kSecondaryBOffset;
  layerB.slot = kSecondaryB;
  BuildSequence(sq, layerB);
}

// No section mask is applied here, so a hit may fall on odd steps too. The second draw picks the
// drum kit cell, which sets where in the kit the sound starts.
void rideLayer(Parts& parts, const SequencerContext& sq, int slot, uint32_t stepLen) {
  const uint32_t pattern = draw(parts);
  const uint32_t cell = static_cast<uint32_t>(rideList[draw(parts) % rides]);
  const MaterialView kit = parts.material.drumKit();
  BuildSequence(sq, {.sample = kit.bytes,
                     .sampleLen = kit.length,
                     .stepMask = pattern * kSpreadOverMeasure,
                     .sampleOffset = cell * kDrumCellBytes,
                     .stepLen = stepLen,
                     .echo = true,
                     .slot = slot,
                     .volume = kRideVolume,
                     .randomLen = true,
                     .mixLevel = kSilentVolume});
}

// The order of calls within a place is the order of their draws. Places 3 and 7 add nothing here
// but still get a primary layer from compose().
void groupLayers(Parts& parts, const SequencerContext& sq, const MeasurePlace& place) {
  switch (place.group) {
    case 0:
      secondaryLayers(parts, sq, place);
      buildAccent(sq, kAccentA, 2);
      buildAccent(sq, kAccentOrRide, 1);
      buildAccent(sq, kAccentE, 1);
      rideLayer(parts, sq, kRideA, 2 * kStepBytes);
      break;
    case 1:
      buildAccent(sq, kAccentF, 2);
      buildSnare(sq, kSnareA);
      buildSnare(sq, kSnareC);
      buildOffHH(sq, kHiHatA, 2);
      break;
    case 2:
      draw(parts);  // drawn and never used
      buildAccent(sq, kAccentB, 2);
      break;
    case 4:
      buildAccent(sq, kAccentC, 3);
      buildAccent(sq, kAccentG, 2);
      // Takes over the slot that place 0 filled with an accent.
      rideLayer(parts, sq, kAccentOrRide, kStepBytes);
      break;
    case 5: {
      buildSnare(sq, kSnareB);
      buildOffHH(sq, kHiHatB, 1);
      const int kick = static_cast<int>(draw(parts) % kicks);
      buildKick(sq, kKickAccent, kick, kKickAccentMask, true);
      break;
    }
    case 6:
      draw(parts);  // drawn and never used
      buildAccent(sq, kAccentD, 3);
      break;
    default:  // 3 and 7 rest
      break;
  }
}

void primaryLayer(Parts& parts, const SequencerContext& sq, const MeasurePlace& place) {
  const MaterialView material = parts.material.primary();
  const int row = place.maskRow();
  const int sample = parts.arranger.actualSample;
  uint32_t pattern = draw(parts);
  draw(parts);  // drawn and never used
  pattern = doubled(pattern, row) & priMaskArray[row];
  const uint32_t advance = draw(parts) % 16;
  // A zero in lengthDivArray would divide by zero, so every sample needs a nonzero entry.
  const uint32_t length = (draw(parts) * 2) / static_cast<uint32_t>(lengthDivArray[sample]);
  // High and low are drawn in separate statements because C++ does not fix the order of two calls
  // inside one expression.
  const uint32_t high = draw(parts);
  const uint32_t low = draw(parts);
  const uint32_t offset = (high * kPrimaryOffsetScale + low) * 2;
  int volume = sampleVolArray[sample] - kPrimaryVolumeCut;
  // A table value of 65 is 55 after the cut and plays at 5 on odd measures, as the division
  // truncates.
  if (place.m % 2 != 0) volume /= kOddMeasureDivisor;
  BuildSequence(sq, {.sample = material.bytes,
                     .sampleLen = material.length,
                     .stepMask = pattern * kSpreadOverMeasure,
                     .sampleOffset = offset,
                     .stepLen = length,
                     .stepAdvance = advance,
                     .echo = true,
                     .slot = static_cast<int>(place.group),
                     .volume = volume,
                     .repeatMode = repeatModeFor(parts.arranger, place),
                     .mixLevel = kSilentVolume});
}

}  // namespace

// The limit rises by one with each draw: draws of 5, 3 and 2 meet limits 0, 1 and 2, so the third
// ends the loop and 3 is returned.
uint32_t warmUpGenerator(SongRandom& rng) {
  uint32_t i = 0;
  while (static_cast<uint32_t>(rng.next()) > i) ++i;
  return i + 1;
}

void Composer::drawMixValues(Mixer& mixer) {
  // Named values fix which draw comes first; as two call arguments their order would be
  // unspecified.
  const int intRand1 = rng_.next();
  const int intRand2 = rng_.next();
  mixer.setMixValues(intRand1, intRand2);
}

void Composer::beginSection(uint32_t section, SectionSamples samples) {
  arranger_.actualSample = samples.primary;
  arranger_.actualSecSample = samples.secondary;
  arranger_.sectionPhase = static_cast<int>(section % kSectionPhases);
}

namespace {

// The clean sound alone ramps the measures it hears; a song that mixes both
// keeps its measures as they are and ramps a twin of each for the clean mix.
bool rampsHeard(const Mixer& mixer) {
  return mixer.clean() != nullptr && mixer.soundSwitch() == nullptr && mixer.clean()->fadeHits;
}
// Never true together with rampsHeard(), which needs the sound switch to be absent.
bool rampsBeside(const Mixer& mixer) {
  return mixer.soundSwitch() != nullptr && mixer.clean()->fadeHits;
}

}  // namespace

SequencerContext Composer::sequencerContext(uint32_t m, const SectionMaterial& material,
                                            Mixer& mixer, std::vector<int>* tracedSlots) {
  const MaterialView kit = material.drumKit();
  return {.rng = rng_,
          .slots = mixer.slots(),
          .lock = host_,
          .materialDivisor = rules_.materialDivisor,
          .minimumMaterialBytes = rules_.minimumMaterialBytes,
          .tracedSlots = tracedSlots,
          .drumSample = kit.bytes,
          .drumSampleLen = kit.length,
          .randTemp = arranger_.randTemp,
          .measure = m,
          .fadeHits = rampsHeard(mixer),
          .alsoRamped = rampsBeside(mixer),
          .edges = mixer.edges()};
}

void Composer::compose(uint32_t m, SectionMaterial& material, Mixer& mixer,
                       std::vector<int>* tracedSlots) {
  Parts parts{rng_, arranger_, rules_, material};
  const MeasurePlace place = placeOf(m);
  const SequencerContext sq = sequencerContext(m, material, mixer, tracedSlots);
  if (place.offset == kMidSection) midSectionDrums(parts, sq);
  // Must run before the layers below: place 0 reads the section draws in this same measure, and
  // the primary layer then refills slot 0, which a later release would empty.
  if (place.offset == 0) {
    releasePrimaryLayers(sq);
    drawSectionDraws(parts);
  }
  groupLayers(parts, sq, place);
  // The last offset is included. A skipped layer also skips its own draws, so this limit changes
  // every later draw of the song.
  if (place.offset <= rules_.lastPrimaryOffset) primaryLayer(parts, sq, place);
}

}  // namespace quorvane
