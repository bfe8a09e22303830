/*
 * Turns the floating-point mix into interleaved 16-bit samples, rounding each value and limiting
 * it to the 16-bit range.
 */
#include "common/stereo_audio.h"

#include <algorithm>
#include <cmath>

namespace quorvane::data {

namespace {

constexpr double kFullScale = 32767.0;

StereoAudio scaled(const StereoMix& mix, double gain) {
  StereoAudio out = StereoAudio::silence(mix.frames());
  auto convert = [gain](float v) {
    // Clamping precedes the narrowing cast, so 1.2 becomes 32767 instead of wrapping round to a
    // negative value.
    return static_cast<int16_t>(std::clamp(std::lround(v * gain), -32768l, 32767l));
  };
  for (size_t i = 0; i < mix.frames(); ++i) {
    out.samples[2 * i] = convert(mix.left[i]);
    out.samples[2 * i + 1] = convert(mix.right[i]);
  }
  return out;
}

}  // namespace

StereoAudio toPcmAtFullScale(const StereoMix& mix) {
  return scaled(mix, kFullScale);
}

}  // namespace quorvane::data
