/*
 * Synthesises chords and drum hits from sines, noise and exponential decays. Chords fill a mix of
 * fixed length, while the kit places its sounds in numbered cells of one long mix; both end in
 * toPcm, which sets the level. Noise seeds are fixed, so repeated runs of a build give the same
 * sound.
 */
#include "placeholder_material.h"

#include <cmath>
#include <numbers>
#include <random>

#include "file_plan.h"
#include "kit_layout.h"

namespace quorvane::data {
namespace {

// A frame is 4 bytes: two channels of 16 bits.
constexpr size_t kSampleFrames = kMinimumSampleBytes / 4;
constexpr size_t kCellFrames = kCellBytes / 4;
constexpr double kTwoPi = 2 * std::numbers::pi;

double midiHz(double note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12);
}

// A minor triad on `root` struck every eighth note and left to decay.
StereoAudio pulsingChord(double root, double peakDb, size_t strikeFrames) {
  StereoMix mix(kSampleFrames);
  const double notes[] = {root, root + 3, root + 7};
  for (size_t i = 0; i < mix.frames(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The remainder restarts the decay at each strike, while the sines run on from `t` without a
    // phase reset.
    const double env = std::exp(-6.0 * static_cast<double>(i % strikeFrames) / kRate);
    double v = 0;
    for (double n : notes) v += std::sin(kTwoPi * midiHz(n) * t);
    mix.left[i] = static_cast<float>(v * env);
    // The right channel never drops below 0.4 of the chord, so it sustains where the left one
    // fades.
    mix.right[i] = static_cast<float>(v * (0.4 + 0.6 * env));
  }
  return toPcm(mix, peakDb);
}

// One placeholder sound that starts at the first frame of its cell.
void drumSound(StereoMix& kit, int cell, double startHz, double endHz, double noise, double decay,
               uint32_t seed) {
  std::minstd_rand noiseSource(seed);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  double phase = 0;
  const size_t first = static_cast<size_t>(cell) * kCellFrames;
  for (size_t i = 0; i < kCellFrames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double hz = endHz + (startHz - endHz) * std::exp(-t * 30);
    // The phase is summed because the pitch glides; for the kick, 160 Hz falls to about 89 Hz
    // within 1/30 s.
    phase += kTwoPi * hz / kRate;
    // The last 2000 frames ramp down, so the next cell begins without a click.
    const double fadeOut = std::min(1.0, static_cast<double>(kCellFrames - i) / 2000.0);
    const double v = (std::cos(phase) * (1 - noise) + uniform(noiseSource) * noise) *
                     std::exp(-t * decay) * fadeOut;
    // Adds to the mix, so a cell listed twice holds both sounds. `cell` must be below kKitCells,
    // as nothing checks it here.
    kit.left[first + i] += static_cast<float>(v);
    kit.right[first + i] += static_cast<float>(v);
  }
}

}  // namespace

StereoAudio PlaceholderPrimary::primary(int number) const {
  return pulsingChord(45 + number % 12, -9.0, kFramesPerBeat / 2);
}

StereoAudio PlaceholderSecondary::secondary(int number) const {
  return pulsingChord(57 + number % 12, -12.0, kFramesPerBar);
}

StereoAudio PlaceholderDrumKit::drumKit() const {
  StereoMix kit(static_cast<size_t>(kKitCells) * kCellFrames);
  for (int cell : kickCells()) drumSound(kit, cell, 160, 48, 0.0, 9, 1);
  for (int cell : snareCells()) drumSound(kit, cell, 330, 180, 0.7, 18, cell);
  for (int cell : hiHatCells()) drumSound(kit, cell, 7000, 7000, 0.95, 40, cell);
  for (int cell : accentCells()) drumSound(kit, cell, 800 + 20 * cell, 600, 0.2, 25, cell);
  for (int cell : rideCells()) drumSound(kit, cell, 5200, 5200, 0.6, 5, cell);
  for (int cell = kScrapFirstCell; cell < kScrapEndCell; ++cell) {
    drumSound(kit, cell, 200 + 90 * (cell - kScrapFirstCell), 2000, 0.5, 1, cell);
  }
  return toPcm(kit, -1.0);
}

}  // namespace quorvane::data
