#include "audio/true_peak_limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace quorvane {
namespace {

constexpr int kLatency = TruePeakLimiter::kLatencyFrames;

// Interleaved stereo frames of a tone at `hz`, both channels alike.
std::vector<int32_t> tone(double hz, double amplitude, double phase, int frames) {
  std::vector<int32_t> wave(2 * frames);
  for (int f = 0; f < frames; ++f) {
    const auto v = static_cast<int32_t>(
        std::lround(amplitude * std::sin(2 * std::numbers::pi * hz * f / 44100 + phase)));
    wave[2 * f] = wave[2 * f + 1] = v;
  }
  return wave;
}

std::vector<int16_t> limit(TruePeakLimiter& limiter, const std::vector<int32_t>& in) {
  std::vector<int16_t> out(in.size());
  limiter.process(in.data(), reinterpret_cast<uint8_t*>(out.data()),
                  static_cast<uint32_t>(in.size() / 2));
  return out;
}

// Under the ceiling nothing but the fixed gain touches a frame: the output is
// the input scaled and rounded, kLatencyFrames later.
TEST(TruePeakLimiter, QuietInputOnlyTakesTheGain) {
  TruePeakLimiter limiter(1.4125, 0.9);
  const std::vector<int32_t> in = tone(440, 12000, 0.3, 20000);
  const std::vector<int16_t> out = limit(limiter, in);
  for (int f = 0; f < kLatency; ++f) ASSERT_EQ(out[2 * f], 0);
  for (size_t i = 2 * kLatency; i < out.size(); ++i) {
    ASSERT_EQ(out[i], std::lround(in[i - 2 * kLatency] * 1.4125)) << "word " << i;
  }
  EXPECT_EQ(limiter.stats().active, 0u);
}

// A tone at a quarter of the rate sampled 45 degrees off its crests has
// samples at 0.71 of its peak: a sample-peak limiter lets it through at
// 0.6 of full scale, the oversampled detector must hold the crests between
// the samples under 0.5.
TEST(TruePeakLimiter, HoldsTheCrestsBetweenSamplesUnderTheCeiling) {
  TruePeakLimiter limiter(1.0, 0.5);
  const std::vector<int32_t> in = tone(11025, 0.6 * 32768, std::numbers::pi / 4, 20000);
  const std::vector<int16_t> out = limit(limiter, in);
  int largest = 0;
  for (size_t i = 2 * 2000; i < out.size(); ++i) largest = std::max(largest, std::abs(out[i]));
  EXPECT_LE(largest, std::lround(0.5 * 32768 * std::sqrt(0.5)) + 1);
  EXPECT_GT(largest, std::lround(0.45 * 32768 * std::sqrt(0.5)));  // limited, not muted
}

// A burst far over full scale out of silence: the gain is down before its
// first frame comes out, and recovers within half a second after it.
TEST(TruePeakLimiter, LooksAheadAtABurstAndReleasesAfterIt) {
  TruePeakLimiter limiter(1.0, 0.8);
  std::vector<int32_t> in(2 * 40000, 0);
  for (int f = 10000; f < 10500; ++f) in[2 * f] = in[2 * f + 1] = (f % 2 ? 1 : -1) * 90000;
  for (int f = 10500; f < 40000; ++f) in[2 * f] = in[2 * f + 1] = 1000;
  const std::vector<int16_t> out = limit(limiter, in);
  for (size_t i = 0; i < out.size(); ++i) {
    ASSERT_LE(std::abs(out[i]), std::lround(0.8 * 32768)) << "word " << i;
  }
  const int recovered = 10500 + 22050 + 2 * kLatency;
  EXPECT_LT(out[2 * (10500 + kLatency + 10)], 1000);
  EXPECT_EQ(out[2 * recovered], 1000);
  EXPECT_GT(limiter.stats().over3dB, 0u);
}

// Two limiters that lived through different sound agree frame for frame
// once they have had the same input for kMemoryFrames.
TEST(TruePeakLimiter, ForgetsWhatCameBeforeWithinItsMemory) {
  TruePeakLimiter quiet(1.4125, 0.84);
  TruePeakLimiter loud(1.4125, 0.84);
  limit(quiet, tone(300, 100, 0, 30000));
  limit(loud, tone(57, 200000, 0, 30000));
  // Material that keeps the limiter working all along.
  std::vector<int32_t> shared = tone(440, 30000, 0, 3 * TruePeakLimiter::kMemoryFrames);
  const std::vector<int32_t> bass = tone(60, 20000, 1, 3 * TruePeakLimiter::kMemoryFrames);
  for (size_t i = 0; i < shared.size(); ++i) shared[i] += bass[i];
  const std::vector<int16_t> a = limit(quiet, shared);
  const std::vector<int16_t> b = limit(loud, shared);
  EXPECT_NE(std::memcmp(a.data(), b.data(), 2 * 2 * 1000), 0);
  const size_t after = 2 * TruePeakLimiter::kMemoryFrames;
  EXPECT_EQ(std::memcmp(a.data() + after, b.data() + after, 2 * (a.size() - after)), 0);
  EXPECT_GT(quiet.stats().active, quiet.stats().frames / 4);
}

// The peaks are found a block of frames at a time: however a run is cut into
// calls, the frames and their gain reductions are the same.
TEST(TruePeakLimiter, GivesTheSameFramesHoweverTheInputIsCut) {
  std::vector<int32_t> input = tone(440, 40000, 0, 20000);
  const std::vector<int32_t> bass = tone(61, 25000, 1, 20000);
  for (size_t i = 0; i < input.size(); i += 2) input[i] += bass[i];  // the left channel alone
  const auto frames = static_cast<uint32_t>(input.size() / 2);

  TruePeakLimiter whole(1.4125, 0.84);
  std::vector<int16_t> wholeOut(input.size());
  std::vector<uint8_t> wholeReduction(frames);
  whole.process(input.data(), reinterpret_cast<uint8_t*>(wholeOut.data()), frames,
                wholeReduction.data());
  ASSERT_GT(whole.stats().active, whole.stats().frames / 4);

  for (const uint32_t size : {1u, 5u, 31u, 32u, 33u, 100u}) {
    TruePeakLimiter cut(1.4125, 0.84);
    std::vector<int16_t> out(input.size());
    std::vector<uint8_t> reduction(frames);
    for (uint32_t at = 0; at < frames; at += size) {
      const uint32_t count = std::min(size, frames - at);
      cut.process(input.data() + 2 * at, reinterpret_cast<uint8_t*>(out.data() + 2 * at), count,
                  reduction.data() + at);
    }
    EXPECT_EQ(out, wholeOut) << "calls of " << size << " frames";
    EXPECT_EQ(reduction, wholeReduction) << "calls of " << size << " frames";
  }
}

}  // namespace
}  // namespace quorvane
