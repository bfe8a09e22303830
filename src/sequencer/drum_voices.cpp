#include "synth/drum_voices.h"

#include <cstdlib>
#include <cstring>

#include "audio/audio_format.h"
#include "audio/mix_audio.h"
#include "shell/engine.h"
#include "synth/drum_kit_tables.h"
#include "synth/step_sequencer.h"

namespace quorvane {
namespace {

constexpr int kKickVolume = 50;
constexpr int kSnareVolume = 20;
constexpr int kSnareGhostVolume = 10;
constexpr int kHiHatVolume = 80;
constexpr int kHiHatGhostVolume = 60;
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

void label(Engine& engine, int slot, const char (&text)[kLabelWidth + 1]) {
  std::memcpy(engine.slots.patternDisplay[slot] + kLabelColumn, text, kLabelWidth);
}

uint32_t cellOffset(int cell) {
  return static_cast<uint32_t>(cell) * kDrumCellBytes;
}
uint32_t scrapOffset(int r) {
  return kScrapStart + kScrapStride * static_cast<uint32_t>(r);
}

// A drum layer: kit material, no advance, no fill, entering from level 0.
uint8_t* renderDrumLayer(Engine& engine, int slot, uint32_t mask, uint32_t offset, uint32_t stepLen,
                         bool echo, int volume, bool randomLen) {
  const SampleLibrary& kit = engine.samples;
  return renderSequence(engine, kit.drumSample, kit.drumSampleLen, mask, offset, stepLen, 0, echo,
                        slot, volume, randomLen, kNoRepeat);
}

void buildDrumLayer(Engine& engine, int slot, uint32_t mask, uint32_t offset, uint32_t stepLen,
                    bool echo, int volume, bool randomLen) {
  installMeasure(engine, slot,
                 renderDrumLayer(engine, slot, mask, offset, stepLen, echo, volume, randomLen), 0);
}

// The ghost pattern on steps n and n + 16, rendered as the scratch slot's
// pattern and mixed into the voice's own measure before that is published:
// a mixdown on another thread never meets either half-made.
void addGhost(Engine& engine, uint8_t* measure, uint32_t offset, int volume) {
  const int n = engine.rng.next() % kGhostPositions;
  uint8_t* ghost =
      renderDrumLayer(engine, kScratchSlot, kGhostMask << n, offset, 0, false, volume, true);
  if (ghost != nullptr && measure != nullptr) {
    mixAudio(measure, ghost, kMeasureBytes, kGhostMixVolume);
  }
  std::free(ghost);
}

// A voice with a ghost pattern: the main pattern, then the ghost, in the
// song's draw order; the slot is published once both are in.
void buildWithGhost(Engine& engine, int slot, uint32_t mask, uint32_t offset, int volume,
                    int ghostVolume) {
  uint8_t* measure = renderDrumLayer(engine, slot, mask, offset, 0, false, volume, true);
  addGhost(engine, measure, offset, ghostVolume);
  installMeasure(engine, slot, measure, 0);
}

}  // namespace

uint32_t withExtraHit(uint32_t stepMask, int r) {
  const int k = r % kExtraHitChoices;
  if (k < kOddStepChoices) return stepMask | (1u << (2 * k + 1));
  if (k < kOddStepChoices + kOffBeatChoices)
    return stepMask | (1u << (4 * (k - kOddStepChoices) + 2));
  return stepMask;
}

void buildKick(Engine& engine, int slot, int kickIndex, uint32_t stepMask, bool extraHit) {
  if (extraHit) {
    engine.arranger.randTemp = engine.rng.next();
    stepMask = withExtraHit(stepMask, engine.arranger.randTemp);
  }
  buildDrumLayer(engine, slot, stepMask, cellOffset(kickList[kickIndex]), kDrumCellBytes, false,
                 kKickVolume, false);
  label(engine, slot, "KICK  ");
}

void buildSnare(Engine& engine, int slot) {
  const uint32_t offset = cellOffset(snareList[engine.rng.next() % snares]);
  buildWithGhost(engine, slot, kSnareMask, offset, kSnareVolume, kSnareGhostVolume);
  label(engine, slot, "SNARE ");
}

void buildOffHH(Engine& engine, int slot, int /*lengthUnits*/) {
  engine.arranger.randTemp = engine.rng.next();
  const bool scrap = engine.arranger.randTemp % kHiHatScrapOdds == 0;
  const int r = engine.rng.next();
  const uint32_t offset = scrap ? scrapOffset(r) : cellOffset(ohhList[r % ohhs]);
  buildWithGhost(engine, slot, kOffBeatMask, offset, kHiHatVolume, kHiHatGhostVolume);
  label(engine, slot, "HH    ");
}

void buildAccent(Engine& engine, int slot, int /*lengthUnits*/) {
  engine.arranger.randTemp = engine.rng.next();
  const bool scrap = engine.arranger.randTemp % kAccentScrapOdds == 0;
  const int r = engine.rng.next();
  const uint32_t offset = scrap ? scrapOffset(r) : cellOffset(accentList[r % accents]);
  const uint32_t pattern = static_cast<uint32_t>(engine.rng.next());
  engine.rng.next();  // drawn and never used; it keeps the song's draw order
  engine.arranger.randTemp = engine.rng.next();
  const uint32_t mask = pattern & (engine.arranger.randTemp % 2 != 0 ? kEvenSteps : kOddSteps);
  const uint32_t section = engine.play.totalMeasure.load() / kMeasuresPerSection;
  const int volume = accentVolumeArray[section % kAccentVolumeRows] - kAccentVolumeOffset;
  buildDrumLayer(engine, slot, mask * kBothHalves, offset, 0, true, volume, true);
  label(engine, slot, "ACCENT");
}

}  // namespace quorvane
