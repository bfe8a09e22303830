/*
 * Evens out a mix in place and then brings it to a target level. Both steps measure the whole mix
 * before changing it, and both apply the same gain to left and right until the final peak
 * rounding, which treats each sample separately.
 */
#include "music/dynamics.h"

#include <algorithm>
#include <cmath>

namespace quorvane::data {
namespace {

constexpr double kAttackSeconds = 0.001;
constexpr double kReleaseSeconds = 0.15;
constexpr double kKneeDb = 4.0;  // the soft ceiling starts bending this far below the ceiling

// Share of the old envelope kept per frame; after `seconds` of steady input about 37% of the
// starting difference remains.
double coefficient(double seconds) {
  return std::exp(-1.0 / (seconds * kSampleRate));
}

double fromDb(double db) {
  return std::pow(10.0, db / 20);
}

// Identity below `knee`, then a tanh curve that approaches `ceiling`.
float softCeiling(float x, double knee, double ceiling) {
  const double a = std::fabs(x);
  if (a <= knee) return x;
  // The curve meets the straight part at the knee with the same slope, so there is no audible
  // corner.
  const double bent = knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee));
  return static_cast<float>(std::copysign(bent, x));
}

}  // namespace

void compress(StereoMix& mix, double thresholdDb, double ratio) {
  double peak = 0;
  for (size_t i = 0; i < mix.frames(); ++i) {
    peak = std::max({peak, double{std::fabs(mix.left[i])}, double{std::fabs(mix.right[i])}});
  }
  if (peak <= 0) return;
  const double threshold = peak * fromDb(thresholdDb);
  const double attack = coefficient(kAttackSeconds), release = coefficient(kReleaseSeconds);
  double envelope = 0;
  for (size_t i = 0; i < mix.frames(); ++i) {
    const double level = std::max(std::fabs(mix.left[i]), std::fabs(mix.right[i]));
    const double c = level > envelope ? attack : release;
    envelope = c * envelope + (1 - c) * level;
    if (envelope > threshold) {
      // At ratio 4, an envelope twice the threshold gives a gain of 2^-0.75, about 0.59, which
      // leaves it near 1.19 times the threshold.
      const auto gain = static_cast<float>(std::pow(envelope / threshold, 1 / ratio - 1));
      mix.left[i] *= gain;
      mix.right[i] *= gain;
    }
  }
}

void setLoudness(StereoMix& mix, double rmsDb, double ceilingDb) {
  double sum = 0;
  for (size_t i = 0; i < mix.frames(); ++i) {
    sum += double{mix.left[i]} * mix.left[i] + double{mix.right[i]} * mix.right[i];
  }
  const double rms = std::sqrt(sum / (2.0 * static_cast<double>(mix.frames())));
  if (rms <= 0) return;
  // The gain is set before peaks are rounded off, so the final RMS can end below `rmsDb`.
  const auto gain = static_cast<float>(fromDb(rmsDb) / rms);
  const double ceiling = fromDb(ceilingDb), knee = fromDb(ceilingDb - kKneeDb);
  for (size_t i = 0; i < mix.frames(); ++i) {
    mix.left[i] = softCeiling(mix.left[i] * gain, knee, ceiling);
    mix.right[i] = softCeiling(mix.right[i] * gain, knee, ceiling);
  }
}

}  // namespace quorvane::data
