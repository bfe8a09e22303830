/*
 * Scales a float mix so that the loudest sample of either channel lands on the requested level,
 * then interleaves it as 16-bit PCM.
 */
#include "stereo_audio.h"

#include <algorithm>
#include <cmath>

namespace quorvane::data {

StereoAudio toPcm(const StereoMix& mix, double peakDb) {
  float peak = 0.0f;
  for (size_t i = 0; i < mix.frames(); ++i) {
    peak = std::max({peak, std::fabs(mix.left[i]), std::fabs(mix.right[i])});
  }
  // `peakDb` must not exceed 0, which is full scale.
  const double target = 32767.0 * std::pow(10.0, peakDb / 20.0);
  // Silence keeps a gain of 0 instead of dividing by zero.
  const double gain = peak > 0.0f ? target / peak : 0.0;
  StereoAudio out = StereoAudio::silence(mix.frames());
  for (size_t i = 0; i < mix.frames(); ++i) {
    out.samples[2 * i] = static_cast<int16_t>(std::lround(mix.left[i] * gain));
    out.samples[2 * i + 1] = static_cast<int16_t>(std::lround(mix.right[i] * gain));
  }
  return out;
}

}  // namespace quorvane::data
