/*
 * Shapes and levels a stereo mix in place. Both entry points share the same low cut: one follows
 * it with a presence lift, the other with a peak check that turns both channels down by a common
 * gain.
 */
#include "tonal_shaping.h"

#include <algorithm>
#include <cmath>

#include "dsp.h"

namespace quorvane::data {
namespace {

constexpr double kOffsetCutHz = 20;  // an octave under the lowest bass note (E1, 41 Hz)
constexpr double kPresenceHz = 2500;
constexpr double kPresenceQ = 0.6;  // about 1 to 5 kHz
constexpr double kPresenceDb = 5;

// A fourth-order Butterworth cut: no offset left, and E1 barely touched.
void cutOffset(std::vector<float>& channel) {
  // The filters are new for each call, so no state leaks from one channel into the next.
  dsp::Biquad first = dsp::Biquad::highPass(kOffsetCutHz, 0.54);
  dsp::Biquad second = dsp::Biquad::highPass(kOffsetCutHz, 1.31);
  for (float& v : channel) v = static_cast<float>(second.process(first.process(v)));
}

void liftPresence(std::vector<float>& channel) {
  dsp::Biquad presence = dsp::Biquad::peak(kPresenceHz, kPresenceQ, kPresenceDb);
  for (float& v : channel) v = static_cast<float>(presence.process(v));
}

}  // namespace

void shapeTonalSpectrum(StereoMix& mix) {
  for (std::vector<float>* channel : {&mix.left, &mix.right}) {
    cutOffset(*channel);
    liftPresence(*channel);
  }
}

void removeOffset(StereoMix& mix, double ceilingDb) {
  cutOffset(mix.left);
  cutOffset(mix.right);
  float peak = 0;
  for (size_t i = 0; i < mix.frames(); ++i) {
    // Measured after the cut, since its phase shift can raise peaks.
    peak = std::max({peak, std::fabs(mix.left[i]), std::fabs(mix.right[i])});
  }
  const auto ceiling = static_cast<float>(std::pow(10.0, ceilingDb / 20));
  // A silent mix also leaves here, before the division by its peak.
  if (peak <= ceiling) return;
  const float gain = ceiling / peak;
  for (size_t i = 0; i < mix.frames(); ++i) {
    mix.left[i] *= gain;
    mix.right[i] *= gain;
  }
}

}  // namespace quorvane::data
