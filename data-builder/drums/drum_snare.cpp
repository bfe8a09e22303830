/*
 * Synthesises noise-based hits sample by sample, each returned as a new Hit one kit cell long.
 * Seeded noise is filtered and multiplied by decays timed from the hit's start. Noise sources and
 * filters carry state between frames, so the loops must run in frame order.
 */
#include "common/dsp.h"
#include "drums/drum_sounds.h"

namespace quorvane::data::drums {

Hit snare(const SnareShape& s) {
  Hit hit;
  dsp::Noise noise(s.seed);
  dsp::Biquad low = dsp::Biquad::highPass(s.noiseLowCut, 0.7);
  dsp::Biquad high = dsp::Biquad::lowPass(s.noiseHighCut, 0.7);
  double phase1 = 0, phase2 = 0;
  for (int i = 0; i < kCellFrames; ++i) {
    const double t = i / dsp::kRateHz;
    const double bend = 1 + 0.4 * dsp::decay(t, 0.012);
    // Phase is summed step by step because the pitch falls during the hit; a sine of the current
    // frequency times t would bend wrongly.
    phase1 += dsp::kTwoPi * s.toneHz * bend / dsp::kRateHz;
    phase2 += dsp::kTwoPi * s.toneHz * 1.78 * bend / dsp::kRateHz;
    const double tone = (std::sin(phase1) + 0.6 * std::sin(phase2)) * dsp::decay(t, s.toneDecay);
    const double rattle = high.process(low.process(noise.next())) * dsp::decay(t, s.noiseDecay);
    const double v = dsp::drive(s.toneMix * tone + (1 - s.toneMix) * 2.5 * rattle, s.drive);
    hit.left[static_cast<size_t>(i)] = v;
    hit.right[static_cast<size_t>(i)] = v;
  }
  return hit;
}

Hit clap(const ClapShape& s) {
  Hit hit;
  dsp::Noise common(s.seed), own(s.seed + 100);
  dsp::Biquad bandL = dsp::Biquad::bandPass(s.centreHz, 1.2);
  dsp::Biquad bandR = dsp::Biquad::bandPass(s.centreHz * 1.04, 1.2);
  const double lastBurst = (s.bursts - 1) * s.spacing;
  for (int i = 0; i < kCellFrames; ++i) {
    const double t = i / dsp::kRateHz;
    double env = 0;
    // With 4 bursts 0.011 s apart, those at 0, 0.011 and 0.022 s decay quickly; the last, at 0.033
    // s, takes the long tail instead.
    for (int b = 0; b < s.bursts; ++b) {
      const double since = t - b * s.spacing;
      if (since >= 0 && b < s.bursts - 1) env += dsp::decay(since, 0.0035);
    }
    if (t >= lastBurst) env += dsp::decay(t - lastBurst, s.tail);
    const double c = common.next(), o = own.next();
    // The second noise enters with opposite signs, so at width 0 the channels differ only in their
    // band centres.
    hit.left[static_cast<size_t>(i)] = env * bandL.process(c + s.width * o);
    hit.right[static_cast<size_t>(i)] = env * bandR.process(c - s.width * o);
  }
  return hit;
}

}  // namespace quorvane::data::drums
