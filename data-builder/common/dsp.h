#pragma once
#include <cmath>
#include <cstdint>
#include <numbers>

#include "score/audio_format.h"

// Small signal-processing pieces for the synthesised drums and the shaping of
// the tonal material.
namespace quorvane::data::dsp {

inline constexpr double kRateHz = kSampleRate;
inline constexpr double kTwoPi = 2 * std::numbers::pi;

// White noise from a fixed seed: the same kit on every build.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
  double next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
  }

 private:
  uint32_t state_;
};

// Second-order filter (the usual cookbook forms).
class Biquad {
 public:
  static Biquad lowPass(double hz, double q) { return make(hz, q, Kind::kLow); }
  static Biquad highPass(double hz, double q) { return make(hz, q, Kind::kHigh); }
  static Biquad bandPass(double hz, double q) { return make(hz, q, Kind::kBand); }
  // A bell of `gainDb` around `hz`.
  static Biquad peak(double hz, double q, double gainDb) {
    Biquad f = make(hz, q, Kind::kBand);
    const double a = std::pow(10.0, gainDb / 40);
    const double w = kTwoPi * std::min(hz, kRateHz * 0.45) / kRateHz;
    const double alpha = std::sin(w) / (2 * q), a0 = 1 + alpha / a;
    f.b0_ = (1 + alpha * a) / a0;
    f.b1_ = -2 * std::cos(w) / a0;
    f.b2_ = (1 - alpha * a) / a0;
    f.a1_ = -2 * std::cos(w) / a0;
    f.a2_ = (1 - alpha / a) / a0;
    return f;
  }

  double process(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  enum class Kind { kLow, kHigh, kBand };
  static Biquad make(double hz, double q, Kind kind) {
    const double w = kTwoPi * std::min(hz, kRateHz * 0.45) / kRateHz;
    const double alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
    Biquad f;
    switch (kind) {
      case Kind::kLow:
        f.b0_ = f.b2_ = (1 - c) / 2 / a0;
        f.b1_ = (1 - c) / a0;
        break;
      case Kind::kHigh:
        f.b0_ = f.b2_ = (1 + c) / 2 / a0;
        f.b1_ = -(1 + c) / a0;
        break;
      case Kind::kBand:
        f.b0_ = alpha / a0;
        f.b1_ = 0;
        f.b2_ = -alpha / a0;
        break;
    }
    f.a1_ = -2 * c / a0;
    f.a2_ = (1 - alpha) / a0;
    return f;
  }

  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Exponential decay with time constant `tau` seconds.
inline double decay(double t, double tau) {
  return std::exp(-t / tau);
}

// Constant-power panning, unity in the centre; `pan` from -1 (left) to 1.
inline double panLeft(double pan) {
  return std::sqrt(2.0) * std::cos((pan + 1) * std::numbers::pi / 4);
}
inline double panRight(double pan) {
  return std::sqrt(2.0) * std::sin((pan + 1) * std::numbers::pi / 4);
}

// Soft clipping that keeps unity gain for small signals.
inline double drive(double x, double amount) {
  return amount <= 0 ? x : std::tanh(x * (1 + amount)) / std::tanh(1 + amount);
}

}  // namespace quorvane::data::dsp
