/*
 * Builds a measure of kick, snare, hi-hat or accent from the drum kit. Each builder picks its
 * material and step mask, renders through renderSequence, installs the result in its slot and then
 * labels the slot's display row. Snare and hi-hat take a longer path that mixes a ghost pattern in
 * before installing. The random choices come from context.rng in sequence, so adding, dropping or
 * reordering a draw changes everything drawn after it.
 */
#include "sequencer/drum_voices.h"

#include <cstdlib>
#include <cstring>

#include "audio/mix_audio.h"
#include "score/audio_format.h"
#include "score/drum_kit_tables.h"
#include "sequencer/sequencer_context.h"
#include "sequencer/step_sequencer.h"

namespace quorvane {
namespace {

constexpr int kKickVolume = 50;
constexpr int kSnareVolume = 20;
constexpr int kSnareGhostVolume = 10;
constexpr int kHiHatVolume = 80;
constexpr int kHiHatGhostVolume = 60;
// Scales a ghost already rendered at its own volume: a hi-hat ghost ends near 60 * 60 / 128 = 28.
constexpr int kGhostMixVolume = 60;

constexpr uint32_t kSnareMask = 0x01010101;    // steps 0, 8, 16, 24
constexpr uint32_t kOffBeatMask = 0x44444444;  // steps 2, 6, ..., 30
constexpr uint32_t kGhostMask = 0x00010001;    // steps n and n + 16, shifted by n
constexpr uint32_t kEvenSteps = 0x5555;
constexpr uint32_t kOddSteps = 0xAAAA;
constexpr uint32_t kBothHalves = 65537;  // a 16-step pattern, twice

constexpr int kExtraHitChoices = 32;
constexpr int kOddStepChoices = 16;
constexpr int kOffBeatChoices = 8;
constexpr int kGhostPositions = 16;
constexpr int kHiHatScrapOdds = 9;  // one in nine hi-hats come from the scrap region
constexpr int kAccentScrapOdds = 10;

constexpr int kLabelColumn = 3;
constexpr int kLabelWidth = 6;

// Overwrites the six characters after the "NN:" slot prefix; the terminator is not copied, so the
// step marks behind the name stay.
void label(const SequencerContext& context, int slot, const char (&text)[kLabelWidth + 1]) {
  std::memcpy(context.slots.patternDisplay[slot] + kLabelColumn, text, kLabelWidth);
}

uint32_t cellOffset(int cell) {
  return static_cast<uint32_t>(cell) * kDrumCellBytes;
}
// A draw of 0 to 32767 reaches bytes 7232400 to 8870750 of the kit.
uint32_t scrapOffset(int r) {
  return kScrapStart + kScrapStride * static_cast<uint32_t>(r);
}

// A drum layer: kit material, no advance, no fill, entering from level 0.
LayerMeasure renderDrumLayer(const SequencerContext& context, int slot, uint32_t mask,
                             uint32_t offset, uint32_t stepLen, bool echo, int volume,
                             bool randomLen) {
  return renderSequence(context, {.sample = context.drumSample,
                                  .sampleLen = context.drumSampleLen,
                                  .stepMask = mask,
                                  .sampleOffset = offset,
                                  .stepLen = stepLen,
                                  .echo = echo,
                                  .slot = slot,
                                  .volume = volume,
                                  .randomLen = randomLen});
}

void buildDrumLayer(const SequencerContext& context, int slot, uint32_t mask, uint32_t offset,
                    uint32_t stepLen, bool echo, int volume, bool randomLen) {
  installMeasure(context, slot,
                 renderDrumLayer(context, slot, mask, offset, stepLen, echo, volume, randomLen), 0);
}

// The ghost pattern on steps n and n + 16, rendered as the scratch slot's
// pattern and mixed into the voice's own measure before that is published:
// a mixdown on another thread never meets either half-made.
void addGhost(const SequencerContext& context, LayerMeasure measure, uint32_t offset, int volume) {
  // n stays below 16, so the shift keeps both bits: n = 15 gives 0x80008000. measure is a copy,
  // but its pointers are the caller's buffers, so the mixing reaches them.
  const int n = context.rng.next() % kGhostPositions;
  const LayerMeasure ghost =
      renderDrumLayer(context, kScratchSlot, kGhostMask << n, offset, 0, false, volume, true);
  if (ghost.heard != nullptr && measure.heard != nullptr) {
    mixAudio(measure.heard, ghost.heard, kMeasureBytes, kGhostMixVolume);
    if (context.edges != nullptr) {
      context.edges->mixInto(measure.heard, ghost.heard, kGhostMixVolume);
    }
    if (measure.ramped != nullptr) {
      mixAudio(measure.ramped, ghost.ramped, kMeasureBytes, kGhostMixVolume);
    }
  }
  // The ghost is never installed in a slot, so its buffers are released here, mixed or not; free
  // accepts null.
  std::free(ghost.heard);
  std::free(ghost.ramped);
}

// A voice with a ghost pattern: the main pattern, then the ghost, in the
// song's draw order; the slot is published once both are in.
void buildWithGhost(const SequencerContext& context, int slot, uint32_t mask, uint32_t offset,
                    int volume, int ghostVolume) {
  // The snare's 34 draws are one for its cell, 16 for this render, one to place the ghost and 16
  // for the ghost's render.
  const LayerMeasure measure = renderDrumLayer(context, slot, mask, offset, 0, false, volume, true);
  addGhost(context, measure, offset, ghostVolume);
  installMeasure(context, slot, measure, 0);
}

}  // namespace

uint32_t withExtraHit(uint32_t stepMask, int r) {
  const int k = r % kExtraHitChoices;
  // k = 5 sets bit 11; a k of 23 below sets bit 30. A step already in the mask leaves it
  // unchanged.
  if (k < kOddStepChoices) return stepMask | (1u << (2 * k + 1));
  if (k < kOddStepChoices + kOffBeatChoices)
    return stepMask | (1u << (4 * (k - kOddStepChoices) + 2));
  return stepMask;
}

void buildKick(const SequencerContext& context, int slot, int kickIndex, uint32_t stepMask,
               bool extraHit) {
  if (extraHit) {
    context.randTemp = context.rng.next();
    stepMask = withExtraHit(stepMask, context.randTemp);
  }
  // The fixed length of one cell ends a hit where the next kit sound begins.
  buildDrumLayer(context, slot, stepMask, cellOffset(kickList[kickIndex]), kDrumCellBytes, false,
                 kKickVolume, false);
  label(context, slot, "KICK  ");
}

void buildSnare(const SequencerContext& context, int slot) {
  const uint32_t offset = cellOffset(snareList[context.rng.next() % snares]);
  buildWithGhost(context, slot, kSnareMask, offset, kSnareVolume, kSnareGhostVolume);
  label(context, slot, "SNARE ");
}

void buildOffHH(const SequencerContext& context, int slot, int /*lengthUnits*/) {
  context.randTemp = context.rng.next();
  const bool scrap = context.randTemp % kHiHatScrapOdds == 0;
  // Drawn for both sources, so the count of draws is the same; the scrap region uses r whole, the
  // cell list r % 20.
  const int r = context.rng.next();
  const uint32_t offset = scrap ? scrapOffset(r) : cellOffset(ohhList[r % ohhs]);
  buildWithGhost(context, slot, kOffBeatMask, offset, kHiHatVolume, kHiHatGhostVolume);
  label(context, slot, "HH    ");
}

void buildAccent(const SequencerContext& context, int slot, int /*lengthUnits*/) {
  context.randTemp = context.rng.next();
  const bool scrap = context.randTemp % kAccentScrapOdds == 0;
  const int r = context.rng.next();
  const uint32_t offset = scrap ? scrapOffset(r) : cellOffset(accentList[r % accents]);
  const uint32_t pattern = static_cast<uint32_t>(context.rng.next());
  context.rng.next();  // drawn and never used; it keeps the song's draw order
  context.randTemp = context.rng.next();
  // An odd draw keeps the even steps. pattern has 15 bits; 0x0007 with an odd draw gives 0x0005,
  // played as 0x00050005: steps 0, 2, 16 and 18.
  const uint32_t mask = pattern & (context.randTemp % 2 != 0 ? kEvenSteps : kOddSteps);
  // Measure 159 lies in section 4, which takes row 0 again.
  const uint32_t section = context.measure / kMeasuresPerSection;
  const int volume = accentVolumeArray[section % kAccentVolumeRows] - kAccentVolumeOffset;
  buildDrumLayer(context, slot, mask * kBothHalves, offset, 0, true, volume, true);
  label(context, slot, "ACCENT");
}

}  // namespace quorvane
