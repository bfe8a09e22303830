#include "audio/edge_fade.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace quorvane {
namespace {

std::vector<int16_t> noise(uint32_t words, int seed) {
  std::mt19937 generator(seed);
  std::uniform_int_distribution<int> value(-30000, 30000);
  std::vector<int16_t> out(words);
  for (int16_t& w : out) w = static_cast<int16_t>(value(generator));
  return out;
}

// A seam goes to silence from both sides and leaves the rest alone, also
// next to the ends of the measure; the wide form weighs every sample as the
// 16-bit one does.
TEST(EdgeFade, SeamsFadeBothWaysInsideTheMeasure) {
  constexpr uint32_t kBytes = 8000;
  constexpr uint32_t kRampBytes = 4 * kEdgeFadeFrames;
  for (const uint32_t seam : {4000u, 0u, 200u, 2002u, kBytes - 100, kBytes}) {
    const std::vector<int16_t> before = noise(kBytes / 2, 3);
    std::vector<int16_t> after = before;
    fadeSeam(reinterpret_cast<uint8_t*>(after.data()), kBytes, seam);
    std::vector<int32_t> wide(before.begin(), before.end());
    fadeSeam(wide.data(), kBytes, seam);
    for (uint32_t at = 0; at < kBytes; at += 2) {
      const int16_t was = before[at / 2];
      const int16_t is = after[at / 2];
      const bool near = at + kRampBytes >= seam && at < seam + kRampBytes;
      if (!near) {
        ASSERT_EQ(is, was) << "seam " << seam << " byte " << at;
      }
      ASSERT_LE(std::abs(is), std::abs(was));
      ASSERT_EQ(wide[at / 2], is) << "seam " << seam << " byte " << at;
    }
    if (seam >= 4 && seam + 4 <= kBytes) {
      EXPECT_LE(std::abs(after[seam / 2]), 10);
      EXPECT_LE(std::abs(after[seam / 2 - 2]), 10);
    }
  }
}

}  // namespace
}  // namespace quorvane
