/*
 * Filters and levels a float stereo mix in place. Shaping runs a steep low cut and then a broad
 * lift on each channel. Offset removal subtracts each channel's own mean, but the peak is tracked
 * across both channels and one factor scales them, so the stereo balance holds.
 */
#include "music/tonal_shaping.h"

#include <algorithm>
#include <cmath>

#include "common/dsp.h"

namespace quorvane::data {
namespace {

constexpr double kOffsetCutHz = 20;  // two octaves under the lowest bass note (E2, 82 Hz)
constexpr double kPresenceHz = 2500;
constexpr double kPresenceQ = 0.6;  // about 1 to 5 kHz
constexpr double kPresenceDb = 6;

// A fourth-order Butterworth cut: no offset left, and the bass untouched.
void cutOffset(std::vector<float>& channel) {
  // The two Q values multiply to about 0.707 (0.54 * 1.31), which puts the pair 3 dB down at the
  // cutoff.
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
  float peak = 0;
  for (std::vector<float>* channel : {&mix.left, &mix.right}) {
    double sum = 0;
    for (float v : *channel) sum += v;
    const auto offset = static_cast<float>(sum / static_cast<double>(channel->size()));
    for (float& v : *channel) {
      // The peak is taken after the subtraction, which moves it: extremes of 0.9 and -0.7 around a
      // mean of 0.1 become 0.8 and -0.8.
      v -= offset;
      peak = std::max(peak, std::fabs(v));
    }
  }
  const auto ceiling = static_cast<float>(std::pow(10.0, ceilingDb / 20));
  if (peak <= ceiling) return;
  for (std::vector<float>* channel : {&mix.left, &mix.right}) {
    for (float& v : *channel) v *= ceiling / peak;
  }
}

}  // namespace quorvane::data
