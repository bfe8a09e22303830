/*
 * Synthesises cymbals and hi-hats from square waves and noise, and shakers and tambourines from
 * noise alone. Each channel has its own noise and its own filters, which gives width, while the
 * pitched part of the metal is the same on both sides. Envelopes shape the sound after filtering,
 * and the pan comes last.
 */
#include <array>

#include "common/dsp.h"
#include "drums/drum_sounds.h"

namespace quorvane::data::drums {
namespace {

// The six oscillators of the classic analogue cymbal, relative to 40 Hz.
constexpr std::array<double, 6> kSquareRatios = {5.13, 7.61, 9.24, 13.07, 13.5, 20.0};
// In Hz for a base of 40; metal() scales them with the squares, so a base of 52 moves 3350 to 4355
// Hz.
constexpr std::array<double, 4> kBellPartials = {3350, 4870, 5920, 7310};

}  // namespace

Hit metal(const MetalShape& s) {
  Hit hit;
  dsp::Noise noiseL(s.seed), noiseR(s.seed + 7);
  // Two filters in series per channel cut the lows more steeply. Each is a separate copy, made
  // before any sound has passed, because a filter carries state from frame to frame.
  dsp::Biquad hpL1 = dsp::Biquad::highPass(s.lowCut, 0.7), hpL2 = hpL1;
  dsp::Biquad hpR1 = hpL1, hpR2 = hpL1;
  std::array<double, 6> phases{};
  const double scale = s.baseHz / 40.0;
  for (int i = 0; i < kCellFrames; ++i) {
    const double t = i / dsp::kRateHz;
    double squares = 0;
    for (size_t k = 0; k < phases.size(); ++k) {
      phases[k] += dsp::kTwoPi * kSquareRatios[k] * 40.0 * scale / dsp::kRateHz;
      squares += std::sin(phases[k]) >= 0 ? 1.0 : -1.0;
    }
    // The mean stays within -1 to 1, so the noise setting blends two sources of like range.
    squares /= phases.size();
    // With a choke, most of the level falls at the faster rate and the rest rings on. The weights
    // add up to 1, so both forms start at the same level.
    const double env = s.choke > 0 ? 0.6 * dsp::decay(t, s.choke) + 0.4 * dsp::decay(t, s.decay)
                                   : dsp::decay(t, s.decay);
    double ring = 0;
    // These pitches are fixed, so the phase can come straight from t. The ring skips the high-pass
    // filters.
    for (double hz : kBellPartials) ring += std::sin(dsp::kTwoPi * hz * scale * t);
    ring *= s.bell / kBellPartials.size() * dsp::decay(t, s.decay);
    const double l = hpL2.process(hpL1.process((1 - s.noise) * squares + s.noise * noiseL.next()));
    const double r = hpR2.process(hpR1.process((1 - s.noise) * squares + s.noise * noiseR.next()));
    hit.left[static_cast<size_t>(i)] = (env * l + ring) * dsp::panLeft(s.pan);
    hit.right[static_cast<size_t>(i)] = (env * r + ring) * dsp::panRight(s.pan);
  }
  return hit;
}

Hit shaker(const ShakerShape& s) {
  Hit hit;
  dsp::Noise noiseL(s.seed), noiseR(s.seed + 3);
  dsp::Biquad hpL = dsp::Biquad::highPass(s.lowCut, 0.7), hpR = hpL;
  std::array<dsp::Biquad, 3> jinglesL = {dsp::Biquad::bandPass(5200, 18),
                                         dsp::Biquad::bandPass(7400, 18),
                                         dsp::Biquad::bandPass(9600, 18)};
  std::array<dsp::Biquad, 3> jinglesR = jinglesL;
  for (int i = 0; i < kCellFrames; ++i) {
    const double t = i / dsp::kRateHz;
    double env = dsp::decay(t, s.decay);
    // Zero means no second shake. Otherwise it adds to what is left of the first, so the envelope
    // may pass 1; the peak is set later, when the kit is put together.
    if (s.secondShake > 0 && t >= s.secondShake)
      env += 0.7 * dsp::decay(t - s.secondShake, s.decay);
    const double nl = noiseL.next(), nr = noiseR.next();
    double jl = 0, jr = 0;
    for (size_t k = 0; k < jinglesL.size(); ++k) {
      jl += jinglesL[k].process(nl);
      jr += jinglesR[k].process(nr);
    }
    // The jingles outlast the shake by a factor of 2.5 and are not struck again by the second one.
    const double ringEnv = dsp::decay(t, 2.5 * s.decay);
    hit.left[static_cast<size_t>(i)] =
        (env * hpL.process(nl) + s.jingle * 6 * jl * ringEnv) * dsp::panLeft(s.pan);
    hit.right[static_cast<size_t>(i)] =
        (env * hpR.process(nr) + s.jingle * 6 * jr * ringEnv) * dsp::panRight(s.pan);
  }
  return hit;
}

}  // namespace quorvane::data::drums
