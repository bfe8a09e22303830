/*
 * Synthesises hand drums and bells, each as a tonal body plus a very short noise strike that marks
 * the attack. Both functions run over one cell, keep oscillator phase and filter state from frame
 * to frame, and write through place(), which applies the pan.
 */
#include "common/dsp.h"
#include "drums/drum_sounds.h"

namespace quorvane::data::drums {
namespace {

void place(Hit& hit, int i, double v, double pan) {
  hit.left[static_cast<size_t>(i)] = v * dsp::panLeft(pan);
  hit.right[static_cast<size_t>(i)] = v * dsp::panRight(pan);
}

}  // namespace

Hit skin(const SkinShape& s) {
  Hit hit;
  dsp::Noise noise(s.seed);
  dsp::Biquad slapBand = dsp::Biquad::bandPass(s.hz * 6, 1.0);
  double phase = 0, phase2 = 0;
  for (int i = 0; i < kCellFrames; ++i) {
    const double t = i / dsp::kRateHz;
    // The pitch starts at hz * (1 + bend) and settles on hz: 110 Hz with a bend of 0.5 begins at
    // 165 Hz.
    const double hz = s.hz * (1 + s.bend * dsp::decay(t, 0.02));
    phase += dsp::kTwoPi * hz / dsp::kRateHz;
    // The second partial is no whole multiple of the first, so it does not fuse with it into a
    // harmonic tone.
    phase2 += dsp::kTwoPi * hz * 2.27 / dsp::kRateHz;
    const double body =
        (std::sin(phase) + s.overtone * std::sin(phase2) * dsp::decay(t, s.decay / 3)) *
        dsp::decay(t, s.decay);
    const double slap = s.slap * 3 * slapBand.process(noise.next()) * dsp::decay(t, 0.008);
    place(hit, i, body + slap, s.pan);
  }
  return hit;
}

Hit bell(const BellShape& s) {
  Hit hit;
  dsp::Noise noise(s.seed);
  dsp::Biquad band = dsp::Biquad::bandPass(s.bandHz, 1.5);
  dsp::Biquad clickBand = dsp::Biquad::highPass(3000, 0.7);
  double p1 = 0, p2 = 0;
  for (int i = 0; i < kCellFrames; ++i) {
    const double t = i / dsp::kRateHz;
    p1 += dsp::kTwoPi * s.hz1 / dsp::kRateHz;
    p2 += dsp::kTwoPi * s.hz2 / dsp::kRateHz;
    const double a = s.square ? (std::sin(p1) >= 0 ? 1.0 : -1.0) : std::sin(p1);
    const double b = s.square ? (std::sin(p2) >= 0 ? 1.0 : -1.0) : std::sin(p2);
    // A bright strike settling into a longer ring.
    const double env = 0.7 * dsp::decay(t, s.decay * 0.3) + 0.3 * dsp::decay(t, s.decay);
    // Square waves pass through the band filter, which thins their many harmonics; sines have none
    // and skip it.
    const double tone = s.square ? band.process(a + b) * 2 : (a + 0.7 * b);
    const double click = s.click * clickBand.process(noise.next()) * dsp::decay(t, 0.002);
    place(hit, i, env * tone + click, s.pan);
  }
  return hit;
}

}  // namespace quorvane::data::drums
