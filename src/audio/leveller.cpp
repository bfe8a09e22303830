#include "audio/leveller.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorvane {
namespace {

constexpr double kRate = 44100;

// One biquad of the loudness weighting.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double run(double x, double& z1, double& z2) const {
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// The K weighting at 44.1 kHz: a high shelf of +4 dB above 1.7 kHz, then a
// high-pass at 38 Hz.
std::array<Biquad, 2> kWeighting() {
  const double gain = 3.999843853973347, q = 0.7071752369554196, fc = 1681.974450955533;
  const double a = std::pow(10.0, gain / 40);
  double w = 2 * std::numbers::pi * fc / kRate;
  double alpha = std::sin(w) / (2 * q);
  double cw = std::cos(w);
  const double sa = 2 * std::sqrt(a) * alpha;
  const double s0 = (a + 1) - (a - 1) * cw + sa;
  const Biquad shelf{a * ((a + 1) + (a - 1) * cw + sa) / s0, -2 * a * ((a - 1) + (a + 1) * cw) / s0,
                     a * ((a + 1) + (a - 1) * cw - sa) / s0, 2 * ((a - 1) - (a + 1) * cw) / s0,
                     ((a + 1) - (a - 1) * cw - sa) / s0};
  const double q2 = 0.5003270373238773, fc2 = 38.13547087602444;
  w = 2 * std::numbers::pi * fc2 / kRate;
  alpha = std::sin(w) / (2 * q2);
  cw = std::cos(w);
  const double p0 = 1 + alpha;
  const Biquad pass{(1 + cw) / 2 / p0, -(1 + cw) / p0, (1 + cw) / 2 / p0, -2 * cw / p0,
                    (1 - alpha) / p0};
  return {shelf, pass};
}

double lufs(double power) {
  return -0.691 + 10 * std::log10(std::max(power, 1e-20));
}

}  // namespace

double LevelCurve::at(uint32_t f) const {
  if (f >= rampFrames) return to;
  const double x = 0.5 * (1 - std::cos(std::numbers::pi * (f + 0.5) / rampFrames));
  return from + (to - from) * x;
}

double Leveller::loudness(const int32_t* measure, uint32_t frames) const {
  static const std::array<Biquad, 2> weighting = kWeighting();
  const double scale = broadcastGain_ / 32768;
  double power = 0;
  for (int c = 0; c < 2; ++c) {
    // Each measure is weighted on its own, from rest, so that nothing but
    // the measures in memory decides the gain.
    double z[2][2] = {};
    double sum = 0;
    for (uint32_t f = 0; f < frames; ++f) {
      double x = measure[2 * f + c] * scale;
      x = weighting[0].run(x, z[0][0], z[0][1]);
      x = weighting[1].run(x, z[1][0], z[1][1]);
      sum += x * x;
    }
    power += sum / frames;
  }
  return power;
}

LevelCurve Leveller::level(int32_t* measure, uint32_t frames) {
  std::rotate(power_.begin(), power_.begin() + 1, power_.end());
  power_.back() = loudness(measure, frames);
  known_ = std::min(known_ + 1, kMemoryMeasures);
  // The louder of the measure itself and the memory's mean: a loud measure
  // is brought down at once, and a quiet one among loud ones keeps their
  // gain rather than pumping up between them.
  double mean = 0;
  for (int i = kMemoryMeasures - known_; i < kMemoryMeasures; ++i) mean += power_[i];
  mean /= known_;
  const double over = std::max(lufs(std::max(power_.back(), mean)) - kThresholdLufs, 0.0);
  const double target = std::pow(10.0, -over * (1 - 1 / kRatio) / 20);
  const LevelCurve curve{
      .from = gain_, .to = target, .rampFrames = target < gain_ ? kFallFrames : kRiseFrames};
  gain_ = target;
  if (curve.from == 1.0 && curve.to == 1.0) return curve;
  for (uint32_t f = 0; f < frames; ++f) {
    const double g = curve.at(f);
    for (int c = 0; c < 2; ++c) {
      measure[2 * f + c] = static_cast<int32_t>(std::lround(measure[2 * f + c] * g));
    }
  }
  return curve;
}

}  // namespace quorvane
