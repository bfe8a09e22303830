/*
 * Synthesises three effect hits for the kit: a falling tone, a vowel-like noise and a ridged
 * scrape. Each function fills one whole cell frame by frame, shaping a source with an envelope and
 * then panning it. Peak levels are free here, since SynthDrumKit::drumKit() scales each hit to its
 * recipe's level.
 */
#include <array>

#include "common/dsp.h"
#include "drums/drum_sounds.h"

namespace quorvane::data::drums {

Hit zap(double fromHz, double toHz, double time, double pan) {
  Hit hit;
  double phase = 0;
  for (int i = 0; i < kCellFrames; ++i) {
    const double t = i / dsp::kRateHz;
    const double hz = toHz + (fromHz - toHz) * dsp::decay(t, time / 3);
    // The phase is summed frame by frame because the pitch moves; hz * t would bend the pitch
    // wrongly.
    phase += dsp::kTwoPi * hz / dsp::kRateHz;
    // Starts at the crest so that the sound is there from the first frame.
    const double v = std::cos(phase) * dsp::decay(t, time);
    hit.left[static_cast<size_t>(i)] = v * dsp::panLeft(pan);
    hit.right[static_cast<size_t>(i)] = v * dsp::panRight(pan);
  }
  return hit;
}

Hit vowel(double f1, double f2, double f3, double decay, double pan, uint32_t seed) {
  Hit hit;
  dsp::Noise noise(seed);
  std::array<dsp::Biquad, 3> formants = {
      dsp::Biquad::bandPass(f1, 8), dsp::Biquad::bandPass(f2, 10), dsp::Biquad::bandPass(f3, 12)};
  constexpr std::array<double, 3> kWeights = {1.0, 0.7, 0.4};
  for (int i = 0; i < kCellFrames; ++i) {
    const double t = i / dsp::kRateHz;
    const double n = noise.next();
    double v = 0;
    // All three bands filter the same noise value, so they sound as one voice and not as three
    // sources.
    for (size_t k = 0; k < formants.size(); ++k) v += kWeights[k] * formants[k].process(n);
    v *= 6 * dsp::decay(t, decay);
    hit.left[static_cast<size_t>(i)] = v * dsp::panLeft(pan);
    hit.right[static_cast<size_t>(i)] = v * dsp::panRight(pan);
  }
  return hit;
}

Hit guiro(double ridges, double length, double pan, uint32_t seed) {
  Hit hit;
  dsp::Noise noise(seed);
  dsp::Biquad band = dsp::Biquad::bandPass(3200, 2.0);
  for (int i = 0; i < kCellFrames; ++i) {
    const double t = i / dsp::kRateHz;
    // Each ridge is a tiny click; the scrape fades at its end.
    const double withinRidge = std::fmod(t * ridges / length, 1.0);
    // withinRidge times length / ridges is the time since the current ridge began. With 14 ridges
    // in 0.18 s, t = 0.045 lies 3.5 ridges in, so withinRidge is 0.5 and the click is 6.4 ms old.
    const double env = t < length ? dsp::decay(withinRidge * length / ridges, 0.003) : 0.0;
    const double v = band.process(noise.next()) * env * 3;
    hit.left[static_cast<size_t>(i)] = v * dsp::panLeft(pan);
    hit.right[static_cast<size_t>(i)] = v * dsp::panRight(pan);
  }
  return hit;
}

}  // namespace quorvane::data::drums
