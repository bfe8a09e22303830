#include "drums/drum_kit_material.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "common/dsp.h"
#include "drums/drum_kit_cells.h"
#include "drums/kit_layout.h"

namespace quorvane::data {
namespace {

constexpr int kCellFrames = drums::kCellFrames;
constexpr int kFadeFrames = 3528;  // 80 ms: every sound is gone before its cell ends
// Lifts the whole kit together; set by measuring an hour of the rendered song
// (scripts/sound/measure_levels.sh) so that the mix lands near -17 LUFS without clipping.
constexpr double kKitTrimDb = 5.0;

// The sequencer cuts snare, hi-hat and accent hits after 28 ms or more; their
// sounds fall 20 dB within 80 ms so that a cut lands in a tail, not a body.
constexpr double kCutHoldSeconds = 0.008;
constexpr double kCutFallSeconds = 0.024;  // time constant: 20 dB in 55 ms
// Above this the kit rolls off: the top is air, not hiss.
constexpr double kTopHz = 9500;

double peakOf(const std::vector<double>& l, const std::vector<double>& r) {
  double peak = 0;
  for (size_t i = 0; i < l.size(); ++i) peak = std::max({peak, std::fabs(l[i]), std::fabs(r[i])});
  return peak;
}

void place(StereoMix& kit, size_t firstFrame, const std::vector<double>& l,
           const std::vector<double>& r, double peakDb) {
  const double peak = peakOf(l, r);
  const double gain = peak > 0 ? std::pow(10.0, peakDb / 20) / peak : 0.0;
  for (size_t i = 0; i < l.size(); ++i) {
    kit.left[firstFrame + i] = static_cast<float>(l[i] * gain);
    kit.right[firstFrame + i] = static_cast<float>(r[i] * gain);
  }
}

void fadeOut(drums::Hit& hit) {
  for (int i = 0; i < kFadeFrames; ++i) {
    const double g = 0.5 - 0.5 * std::cos(std::numbers::pi * i / kFadeFrames);
    hit.left[static_cast<size_t>(kCellFrames - 1 - i)] *= g;
    hit.right[static_cast<size_t>(kCellFrames - 1 - i)] *= g;
  }
}

void tighten(drums::Hit& hit) {
  for (int i = 0; i < kCellFrames; ++i) {
    const double t = i / dsp::kRateHz;
    const double g = dsp::decay(std::max(0.0, t - kCutHoldSeconds), kCutFallSeconds);
    hit.left[static_cast<size_t>(i)] *= g;
    hit.right[static_cast<size_t>(i)] *= g;
  }
}

void rollOffTop(std::vector<double>& channel) {
  dsp::Biquad first = dsp::Biquad::lowPass(kTopHz, 0.54);
  dsp::Biquad second = dsp::Biquad::lowPass(kTopHz, 1.31);
  for (double& v : channel) v = second.process(first.process(v));
}

bool isCut(int cell) {
  for (auto list : {snareCells(), hiHatCells(), accentCells()}) {
    if (std::find(list.begin(), list.end(), cell) != list.end()) return true;
  }
  return false;
}

void requireRecipe(std::span<const int> cells) {
  for (int c : cells) {
    if (!kitCells().contains(c)) throw std::logic_error("no sound for cell " + std::to_string(c));
  }
}

}  // namespace

StereoAudio SynthDrumKit::drumKit() const {
  for (auto list : {kickCells(), snareCells(), hiHatCells(), accentCells(), rideCells()}) {
    requireRecipe(list);
  }
  StereoMix kit(static_cast<size_t>(kKitCells) * kCellFrames);
  for (const auto& [cell, recipe] : kitCells()) {
    drums::Hit hit = recipe.make();
    if (isCut(cell)) tighten(hit);
    rollOffTop(hit.left);
    rollOffTop(hit.right);
    fadeOut(hit);
    place(kit, static_cast<size_t>(cell) * kCellFrames, hit.left, hit.right,
          recipe.peakDb + kKitTrimDb);
  }
  std::vector<double> left, right;
  drums::textures(left, right);
  rollOffTop(left);
  rollOffTop(right);
  place(kit, static_cast<size_t>(kScrapFirstCell) * kCellFrames, left, right,
        kTexturePeakDb + kKitTrimDb);
  return toPcmAtFullScale(kit);
}

}  // namespace quorvane::data
