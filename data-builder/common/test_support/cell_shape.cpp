/*
 * Measures how fast a sound dies away and the pitch it ends on. monoFrames cuts a stretch out of
 * stereo samples as mono, and the two measures work on such a buffer, returning 0 when it is too
 * short for them.
 */
#include "common/test_support/cell_shape.h"

#include <algorithm>
#include <cmath>

#include "score/audio_format.h"

namespace quorvane::data {
namespace {

constexpr double kRate = kSampleRate;
constexpr size_t kWindow = 220;  // 5 ms

}  // namespace

double fallSeconds(const std::vector<double>& mono, double dropDb) {
  if (mono.size() < kWindow) return 0;
  std::vector<double> power(mono.size() - kWindow + 1);
  double sum = 0;
  for (size_t i = 0; i < mono.size(); ++i) {
    sum += mono[i] * mono[i];
    // Dropping the square that leaves the window keeps a running sum, so power[j] covers frames j
    // to j + 219 without adding them up again. It stays a sum because only ratios are compared.
    if (i >= kWindow) sum -= mono[i - kWindow] * mono[i - kWindow];
    if (i + 1 >= kWindow) power[i + 1 - kWindow] = sum;
  }
  const auto loudest = std::max_element(power.begin(), power.end());
  const double limit = *loudest * std::pow(10.0, -dropDb / 10);
  size_t last = static_cast<size_t>(loudest - power.begin());
  // Scans to the end without stopping at the first quiet window, so a later swell above the limit
  // still counts.
  for (size_t i = last; i < power.size(); ++i) {
    if (power[i] > limit) last = i;
  }
  return static_cast<double>(last - static_cast<size_t>(loudest - power.begin())) / kRate;
}

double tailPitchHz(const std::vector<double>& mono) {
  double peak = 0;
  for (double v : mono) peak = std::max(peak, std::fabs(v));
  const double quiet = peak * std::pow(10.0, -30.0 / 20);
  size_t end = 0;
  for (size_t i = 0; i < mono.size(); ++i) {
    if (std::fabs(mono[i]) > quiet) end = i;
  }
  std::vector<double> rises;  // upward zero crossings, to a fraction of a frame
  for (size_t i = 0; i + 1 < end; ++i) {
    if (mono[i] < 0 && mono[i + 1] >= 0) {
      // Interpolates linearly: -0.2 at frame 100 and 0.6 at 101 cross at 100.25.
      rises.push_back(static_cast<double>(i) + -mono[i] / (mono[i + 1] - mono[i]));
    }
  }
  // Ten periods need eleven crossings.
  if (rises.size() < 11) return 0;
  std::vector<double> periods;
  for (size_t i = rises.size() - 10; i < rises.size(); ++i)
    periods.push_back(rises[i] - rises[i - 1]);
  std::nth_element(periods.begin(), periods.begin() + 5, periods.end());
  return kRate / periods[5];
}

std::vector<double> monoFrames(const std::vector<int16_t>& samples, size_t firstFrame,
                               size_t frames) {
  std::vector<double> mono;
  for (size_t f = firstFrame; f < firstFrame + frames && 2 * f + 1 < samples.size(); ++f) {
    // 65536 is 2 for the mean times 32768 for full scale.
    mono.push_back((samples[2 * f] + samples[2 * f + 1]) / 65536.0);
  }
  return mono;
}

}  // namespace quorvane::data
