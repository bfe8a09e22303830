/*
 * Fills one long stereo region with five noise textures laid end to end. Each factory returns a
 * generator that owns its noise source and filter state, and textures() calls it once per frame
 * with the frame index and the position x, from 0 to just under 1. Because the state advances with
 * each call, frames must be requested in order. Each finished piece is then scaled to a common
 * peak.
 */
#include <algorithm>
#include <array>
#include <functional>
#include <memory>

#include "common/dsp.h"
#include "drums/drum_sounds.h"

namespace quorvane::data::drums {
namespace {

constexpr int kTextureCells = 20;
constexpr int kPieceCells = 4;  // five textures of two seconds each
constexpr int kPieceFrames = kPieceCells * kCellFrames;
constexpr int kSixteenthFrames = 5512;

using Piece = std::function<void(int i, double x, double& l, double& r)>;

Piece risingSweep() {
  auto noise = std::make_shared<dsp::Noise>(41);
  // The lambda is not mutable and std::function needs a copyable callable, so whatever changes
  // between frames lives behind a shared pointer. A copy of the Piece would advance the same
  // state. The empty parentheses start the array at zero.
  auto state = std::make_shared<std::array<double, 4>>();
  return [noise, state](int, double x, double& l, double& r) {
    // A state-variable band pass whose centre glides up five octaves.
    const double hz = 300 * std::pow(30.0, x);
    const double f = 2 * std::sin(std::numbers::pi * hz / dsp::kRateHz), q = 0.5;
    auto& s = *state;
    const double n = noise->next();
    // s[0] and s[1] are the left filter's low-pass and band-pass values, s[2] and s[3] the
    // right's. The low value is updated first and the band value uses the new one; swapping the
    // steps changes the filter and can make it unstable.
    s[0] += f * s[1];
    s[1] += f * (n - s[0] - q * s[1]);
    s[2] += f * s[3];
    s[3] += f * (noise->next() - s[2] - q * s[3]);
    l = s[1];
    r = s[3];
  };
}

Piece fallingSweep() {
  auto noise = std::make_shared<dsp::Noise>(43);
  auto state = std::make_shared<std::array<double, 2>>();
  return [noise, state](int, double x, double& l, double& r) {
    // Falls by equal ratios, five octaves in all: 8000 Hz at x = 0, about 1414 Hz at x = 0.5,
    // nearly 250 Hz at the end.
    const double hz = 8000 * std::pow(250.0 / 8000.0, x);
    const double f = 2 * std::sin(std::numbers::pi * hz / dsp::kRateHz), q = 0.12;
    auto& s = *state;
    s[0] += f * s[1];
    s[1] += f * (noise->next() - s[0] - q * s[1]);
    l = s[1];
    // The right channel's gain swings between 0.6 and 1.0 three times over the piece.
    r = s[1] * (0.8 + 0.2 * std::cos(dsp::kTwoPi * 3 * x));
  };
}

// a, e, i, o, u: the first two formants of a whispered voice.
constexpr std::array<std::array<double, 2>, 5> kVowels = {
    {{800, 1150}, {400, 1900}, {300, 2300}, {450, 800}, {330, 650}}};

Piece vowelChops() {
  auto noise = std::make_shared<dsp::Noise>(47);
  auto filters = std::make_shared<std::array<dsp::Biquad, 2>>();
  auto current = std::make_shared<int>(-1);
  return [noise, filters, current](int i, double, double& l, double& r) {
    const int chop = i / kSixteenthFrames;
    // Filters are replaced only when a new chop begins, since rebuilding them every frame would
    // wipe their ringing. Starting from -1 makes frame 0 build the first pair.
    if (chop != *current) {
      *current = chop;
      // Steps of three modulo five visit every vowel before repeating: a, o, e, u, i.
      const auto& v = kVowels[static_cast<size_t>(chop * 3 % 5)];
      (*filters)[0] = dsp::Biquad::bandPass(v[0], 7);
      (*filters)[1] = dsp::Biquad::bandPass(v[1], 9);
    }
    const double t = (i % kSixteenthFrames) / dsp::kRateHz;
    const double n = noise->next();
    const double v =
        ((*filters)[0].process(n) + 0.7 * (*filters)[1].process(n)) * (0.15 + dsp::decay(t, 0.05));
    const bool left = chop % 2 == 0;
    l = v * (left ? 1.0 : 0.6);
    r = v * (left ? 0.6 : 1.0);
  };
}

Piece crackle() {
  auto noise = std::make_shared<dsp::Noise>(53);
  auto hissL = std::make_shared<dsp::Biquad>(dsp::Biquad::lowPass(3000, 0.7));
  auto hissR = std::make_shared<dsp::Biquad>(dsp::Biquad::lowPass(3000, 0.7));
  auto pop = std::make_shared<dsp::Biquad>(dsp::Biquad::bandPass(1800, 1.5));
  return [noise, hissL, hissR, pop](int, double, double& l, double& r) {
    // Sparse dust on the record: one pop in about 300 frames, of any size.
    const double impulse = noise->next() > 0.9933 ? noise->next() * 8 : 0.0;
    // The filter runs on the silent frames too, as its ringing after an impulse is what shapes the
    // pop.
    const double p = pop->process(impulse);
    // Each channel draws its own hiss, which spreads it wide, while both share one pop, which
    // stays near the centre.
    l = 0.35 * hissL->process(noise->next()) + p;
    r = 0.35 * hissR->process(noise->next()) + 0.9 * p;
  };
}

Piece reversedCymbal() {
  auto noise = std::make_shared<dsp::Noise>(59);
  auto hpL = std::make_shared<dsp::Biquad>(dsp::Biquad::highPass(5000, 0.7));
  auto hpR = std::make_shared<dsp::Biquad>(dsp::Biquad::highPass(5000, 0.7));
  return [noise, hpL, hpR](int, double x, double& l, double& r) {
    // Swells from 0.2 towards 1, slowly at first: halfway through it is only 0.4.
    const double env = 0.2 + 0.8 * x * x;
    l = env * hpL->process(noise->next());
    r = env * hpR->process(noise->next());
  };
}

}  // namespace

void textures(std::vector<double>& left, std::vector<double>& right) {
  const std::array<Piece, 5> pieces = {risingSweep(), fallingSweep(), vowelChops(), crackle(),
                                       reversedCymbal()};
  static_assert(pieces.size() * kPieceCells == kTextureCells);
  left.assign(static_cast<size_t>(kTextureCells) * kCellFrames, 0.0);
  right.assign(left.size(), 0.0);
  for (size_t p = 0; p < pieces.size(); ++p) {
    const size_t first = p * kPieceFrames;
    // One peak covers both channels, so scaling keeps the balance between left and right.
    double peak = 0;
    for (int i = 0; i < kPieceFrames; ++i) {
      double l = 0, r = 0;
      pieces[p](i, static_cast<double>(i) / kPieceFrames, l, r);
      left[first + static_cast<size_t>(i)] = l;
      right[first + static_cast<size_t>(i)] = r;
      peak = std::max({peak, std::fabs(l), std::fabs(r)});
    }
    // Every piece at the same peak, so any cut of the region is as loud.
    for (size_t i = first; i < first + kPieceFrames; ++i) {
      left[i] /= peak;
      right[i] /= peak;
    }
  }
}

}  // namespace quorvane::data::drums
