/*
 * Turns a numbered plan into finished PCM: its lines are written out in the sample's key, laid
 * over the passes of the loop, shaped, compressed and levelled. Both classes go through render,
 * differing in plan table, key lookup, digit offset, level and ceiling. Neither keeps state
 * between calls.
 */
#include "music/musical_material.h"

#include "common/file_plan.h"
#include "music/arrangement.h"
#include "music/dynamics.h"
#include "music/level_plan.h"
#include "music/material_plan.h"
#include "music/tonal_shaping.h"

namespace quorvane::data {
namespace {

constexpr int64_t kLoopFrames = int64_t{kLoopBars} * kFramesPerBar;
// Where each sample's tunes start reading pi, so that no two sound alike.
constexpr int kDigitsPerPrimary = 211;
constexpr int kDigitsPerSecondary = 307;
constexpr int kSecondaryDigitBase = 5000;
constexpr double kCompressionThresholdDb = -20;
constexpr double kCompressionRatio = 5;

StereoAudio render(const MaterialPlan& plan, int keyNumber, int digitOffset, double rmsDb,
                   double ceilingDb) {
  // 24 bars over loops of 8 give three passes; a remainder would be lost in the integer division
  // below.
  static_assert(kSampleBars % kLoopBars == 0);
  const Key key = songKeyNumber(keyNumber);
  std::vector<uint32_t> passes;
  for (int pass = 0; pass < kSampleBars / kLoopBars; ++pass) {
    // A plan with fewer masks than passes starts its list over, but an empty list would divide by
    // zero.
    passes.push_back(plan.passes[static_cast<size_t>(pass) % plan.passes.size()]);
  }
  StereoMix mix = arrangeLoops(writeParts(plan, key, digitOffset), kLoopFrames, passes);
  shapeTonalSpectrum(mix);
  compress(mix, kCompressionThresholdDb, kCompressionRatio);
  // Follows the compressor, which would otherwise shift the level set here.
  setLoudness(mix, rmsDb, ceilingDb);
  removeOffset(mix, ceilingDb);
  return toPcmAtFullScale(mix);
}

}  // namespace

StereoAudio MusicalPrimary::primary(int number) const {
  return render(primaryPlan(number), keyOfPrimary(number), number * kDigitsPerPrimary,
                primaryRmsDb(number), kPrimaryCeilingDb);
}

StereoAudio MusicalSecondary::secondary(int number) const {
  return render(secondaryPlan(number), keyOfSecondary(number),
                kSecondaryDigitBase + number * kDigitsPerSecondary, secondaryRmsDb(number),
                kSecondaryCeilingDb);
}

}  // namespace quorvane::data
