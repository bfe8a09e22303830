#include "audio/leveller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace quorvane {
namespace {

constexpr uint32_t kFrames = 176400;  // a measure

// A measure of a 1 kHz tone (K weighting: +0.7 dB there) at `amplitude`.
std::vector<int32_t> tone(double amplitude) {
  std::vector<int32_t> m(2 * kFrames);
  for (uint32_t f = 0; f < kFrames; ++f) {
    const auto v =
        static_cast<int32_t>(amplitude * std::sin(2 * std::numbers::pi * 1000 * f / 44100));
    m[2 * f] = m[2 * f + 1] = v;
  }
  return m;
}

double peakRatio(const std::vector<int32_t>& out, const std::vector<int32_t>& in, uint32_t from,
                 uint32_t to) {
  double a = 0, b = 0;
  for (uint32_t w = 2 * from; w < 2 * to; ++w) {
    a = std::max(a, std::abs(double(out[w])));
    b = std::max(b, std::abs(double(in[w])));
  }
  return a / b;
}

// The loudness of tone(amplitude): both channels' K-weighted mean squares.
double toneLufs(double amplitude) {
  return -0.691 + 20 * std::log10(amplitude / 32768) + 0.7;
}

// Under the threshold nothing changes; over it, each dB comes out as a
// quarter, reached within the fall; a quiet measure among loud ones keeps
// most of their reduction, and the gain comes back, ramped, once the loud
// stretch has left the memory.
TEST(Leveller, BringsOnlyLoudStretchesDown) {
  Leveller leveller(1.0);
  const std::vector<int32_t> quiet = tone(2000);
  const std::vector<int32_t> loud = tone(16000);
  std::vector<int32_t> m = quiet;
  leveller.level(m.data(), kFrames);
  EXPECT_EQ(m, quiet);
  const double over = toneLufs(16000) - Leveller::kThresholdLufs;
  for (int i = 0; i < 3; ++i) {
    m = loud;
    const LevelCurve curve = leveller.level(m.data(), kFrames);
    EXPECT_NEAR(20 * std::log10(curve.to), -over * (1 - 1 / Leveller::kRatio), 0.2);
    EXPECT_NEAR(peakRatio(m, loud, Leveller::kFallFrames, kFrames), curve.to, 0.002);
  }
  const double held = std::pow(10.0, -(over - 10 * std::log10(1.5)) * 0.75 / 20);
  m = quiet;
  EXPECT_NEAR(leveller.level(m.data(), kFrames).to, held, 0.02);
  for (int i = 0; i < 2; ++i) {
    m = quiet;
    leveller.level(m.data(), kFrames);
  }
  EXPECT_EQ(peakRatio(m, quiet, Leveller::kRiseFrames, kFrames), 1.0);
  EXPECT_LT(peakRatio(m, quiet, 0, Leveller::kRiseFrames / 4), 1.0);
  m = quiet;
  leveller.level(m.data(), kFrames);
  EXPECT_EQ(m, quiet);
}

// Two levellers with different pasts level alike once their memories hold
// the same measures.
TEST(Leveller, ForgetsWhereARunBegan) {
  Leveller a(1.0), b(1.0);
  for (const double amplitude : {30000.0, 2000.0, 25000.0}) {
    std::vector<int32_t> m = tone(amplitude);
    b.level(m.data(), kFrames);  // b has heard measures that a has not
  }
  for (int i = 0; i < Leveller::kMemoryMeasures + 2; ++i) {
    std::vector<int32_t> ma = tone(i % 2 != 0 ? 20000 : 9000);
    std::vector<int32_t> mb = ma;
    a.level(ma.data(), kFrames);
    b.level(mb.data(), kFrames);
    if (i == 0) {
      EXPECT_NE(ma, mb);
    }
    if (i >= Leveller::kMemoryMeasures) {
      EXPECT_EQ(ma, mb) << "measure " << i;
    }
  }
}

}  // namespace
}  // namespace quorvane
