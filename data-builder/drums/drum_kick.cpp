/*
 * Synthesises a kick as a sine sweeping down to its final note, with a short click on top. The
 * summed signal is driven as a whole and written equally to both channels, so a kick sits in the
 * centre.
 */
#include "common/dsp.h"
#include "drums/drum_sounds.h"

namespace quorvane::data::drums {

Hit kick(const KickShape& s) {
  Hit hit;
  dsp::Noise noise(11);
  dsp::Biquad clickBand = dsp::Biquad::highPass(1800, 0.7);
  double phase = 0;
  for (int i = 0; i < kCellFrames; ++i) {
    const double t = i / dsp::kRateHz;
    // endHz is the note that remains in the tail, and the kit's pitch test measures it there.
    const double hz = s.endHz + (s.startHz - s.endHz) * dsp::decay(t, s.sweep);
    phase += dsp::kTwoPi * hz / dsp::kRateHz;
    // A short hold before the decay keeps the body round.
    const double body = std::sin(phase) * dsp::decay(std::max(0.0, t - 0.01), s.decay);
    const double click = s.click * clickBand.process(noise.next()) * dsp::decay(t, 0.0025);
    const double v = dsp::drive(body + click, s.drive);
    hit.left[static_cast<size_t>(i)] = v;
    hit.right[static_cast<size_t>(i)] = v;
  }
  return hit;
}

}  // namespace quorvane::data::drums
