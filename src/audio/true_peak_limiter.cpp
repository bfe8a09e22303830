#include "audio/true_peak_limiter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace quorvane {
namespace {

constexpr int64_t kMask = 255;

int16_t toSample(double value) {
  return static_cast<int16_t>(std::clamp(std::lround(value), -32768L, 32767L));
}

}  // namespace

TruePeakLimiter::TruePeakLimiter(double gain, double ceiling)
    : gain_(gain), ceiling_(ceiling * 32768) {
  static_assert(kRing > kLatencyFrames + kHalfTaps + kBlockFrames && (kRing & (kRing - 1)) == 0);
  // Windowed sinc, one row per point a quarter, a half and three quarters of
  // the way to the next frame; each row sums to one so a flat signal reads flat.
  for (int p = 0; p < kPhases; ++p) {
    const double fraction = (p + 1) / 4.0;
    double sum = 0;
    std::array<double, kTaps> row{};
    for (int t = 0; t < kTaps; ++t) {
      const double d = (t - kHalfTaps + 1) - fraction;
      const double x = std::numbers::pi * d;
      const double window = 0.5 * (1 + std::cos(std::numbers::pi * d / (kHalfTaps + 0.5)));
      row[t] = window * std::sin(x) / x;
      sum += row[t];
    }
    for (int t = 0; t < kTaps; ++t) taps_[p][t] = static_cast<float>(row[t] / sum);
  }
  release_.fill(kUnity);
}

void TruePeakLimiter::truePeaks(int64_t first, int count, double* peaks) const {
  // Each frame's interpolated points are sums over the taps in tap order,
  // whichever frames are summed beside it: the frames of a block run as
  // vector lanes and give the floats one frame at a time would.
  constexpr int kWindow = kBlockFrames + kTaps - 1;
  std::array<float, kBlockFrames> sum{};
  std::array<float, kWindow> window{};
  for (int i = 0; i < count; ++i) peaks[i] = 0;
  for (int c = 0; c < 2; ++c) {
    for (int i = 0; i < count + kTaps - 1; ++i) {
      window[i] = scaled_[2 * ((first - kHalfTaps + 1 + i) & kMask) + c];
    }
    for (int i = 0; i < count; ++i) {
      peaks[i] = std::max(peaks[i], static_cast<double>(std::fabs(window[i + kHalfTaps - 1])));
    }
    for (int p = 0; p < kPhases; ++p) {
      sum.fill(0);
      for (int t = 0; t < kTaps; ++t) {
        const float weight = taps_[p][t];
        for (int i = 0; i < kBlockFrames; ++i) sum[i] += weight * window[i + t];
      }
      for (int i = 0; i < count; ++i) {
        peaks[i] = std::max(peaks[i], static_cast<double>(std::fabs(sum[i])));
      }
    }
  }
}

void TruePeakLimiter::process(const int32_t* in, uint8_t* out, uint32_t frames,
                              uint8_t* reduction) {
  const auto over1dB = static_cast<int32_t>(kUnity * std::pow(10.0, -1 / 20.0));
  const auto over3dB = static_cast<int32_t>(kUnity * std::pow(10.0, -3 / 20.0));
  std::array<double, kBlockFrames> peaks{};
  for (uint32_t blockStart = 0; blockStart < frames; blockStart += kBlockFrames) {
    const int count = static_cast<int>(std::min<uint32_t>(kBlockFrames, frames - blockStart));
    for (int k = 0; k < count; ++k) {
      const int64_t n = next_ + k;
      const uint32_t i = blockStart + static_cast<uint32_t>(k);
      for (int c = 0; c < 2; ++c) {
        const int32_t sample = in != nullptr ? in[2 * i + c] : 0;
        input_[2 * (n & kMask) + c] = sample;
        scaled_[2 * (n & kMask) + c] = static_cast<float>(sample * gain_);
      }
    }
    // The gain frame `peakAt` needs, now that the interpolator sees past it.
    truePeaks(next_ - kHalfTaps, count, peaks.data());

    for (int k = 0; k < count; ++k) {
      const uint32_t i = blockStart + static_cast<uint32_t>(k);
      const int64_t peakAt = next_++ - kHalfTaps;
      const double peak = peaks[k];
      const int32_t need =
          peak > ceiling_ ? static_cast<int32_t>(std::floor(ceiling_ / peak * kUnity)) : kUnity;
      while (minTail_ != minHead_ && minValue_[(minTail_ - 1) & kMask] >= need) --minTail_;
      minIndex_[minTail_ & kMask] = peakAt;
      minValue_[minTail_ & kMask] = need;
      ++minTail_;
      const int64_t at = peakAt - kLookAheadFrames;  // the frame that leaves now
      while (minIndex_[minHead_ & kMask] < at) ++minHead_;

      // Released gain: the least of what the frames ahead need and a linear
      // climb back to unity. The output gain averages it over the look-ahead,
      // so it has reached every need before the frame that has it.
      const int32_t released =
          std::min({minValue_[minHead_ & kMask], lastRelease_ + kReleaseStep, kUnity});
      lastRelease_ = released;
      releaseSum_ += released - release_[(at - kLookAheadFrames) & kMask];
      release_[at & kMask] = released;
      const auto gain = static_cast<int32_t>(releaseSum_ / kLookAheadFrames);

      const double scale = gain_ * (static_cast<double>(gain) / kUnity);
      for (int c = 0; c < 2; ++c) {
        const int16_t sample = toSample(input_[2 * (at & kMask) + c] * scale);
        std::memcpy(out + 4 * i + 2 * c, &sample, sizeof sample);
      }
      if (reduction != nullptr) {
        const double tenths =
            gain < kUnity ? std::ceil(-200 * std::log10(gain / double{kUnity})) : 0;
        reduction[i] = static_cast<uint8_t>(std::clamp(tenths, gain < kUnity ? 1.0 : 0.0, 255.0));
      }
      if (at < 0) continue;
      ++stats_.frames;
      stats_.active += gain < kUnity;
      stats_.over1dB += gain < over1dB;
      stats_.over3dB += gain < over3dB;
    }
  }
}

}  // namespace quorvane
