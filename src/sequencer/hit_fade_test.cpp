#include "sequencer/hit_fade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "audio/mix_audio.h"

namespace quorvane {
namespace {

std::vector<uint8_t> noise(uint32_t bytes, int seed) {
  std::mt19937 generator(seed);
  std::uniform_int_distribution<int> value(-30000, 30000);
  std::vector<uint8_t> out(bytes);
  for (uint32_t at = 0; at + 1 < bytes; at += 2) {
    const auto word = static_cast<int16_t>(value(generator));
    std::memcpy(out.data() + at, &word, 2);
  }
  return out;
}

int16_t word(const std::vector<uint8_t>& bytes, uint32_t at) {
  int16_t w;
  std::memcpy(&w, bytes.data() + at, 2);
  return w;
}

// Against the hard-cut mix over the same bed: equal between the ramps, and
// inside them never further off than the hit's own contribution, which the
// ramp scales down to nothing at the very edges. Lengths shorter than two
// ramps overlap them.
TEST(HitFade, RampsOnlyTheEdgesOfAHit) {
  constexpr uint32_t kRampBytes = 4 * kEdgeFadeFrames;
  for (const uint32_t len : {40000u, 2 * kRampBytes, kRampBytes + 36, 100u, 7u}) {
    for (const int volume : {128, 64, 32}) {
      const std::vector<uint8_t> hit = noise(len, 1);
      const std::vector<uint8_t> bed = noise(len, 2);
      std::vector<uint8_t> cut = bed;
      std::vector<uint8_t> faded = bed;
      mixAudio(cut.data(), hit.data(), len, volume);
      mixFadedHit(faded.data(), hit.data(), len, volume, {.in = true, .out = true});
      for (uint32_t at = 0; at + 1 < len; at += 2) {
        const int own = std::abs(word(hit, at) * volume / 128);
        const int off = std::abs(word(faded, at) - word(cut, at));
        const bool inRamp = at < kRampBytes || len - at <= kRampBytes;
        if (!inRamp) {
          ASSERT_EQ(off, 0) << "len " << len << " byte " << at;
        }
        ASSERT_LE(off, own + 1) << "len " << len << " byte " << at;
      }
      if (len >= 8) {
        EXPECT_LE(std::abs(word(faded, 0) - word(bed, 0)), 10);
        EXPECT_LE(std::abs(word(faded, (len & ~3u) - 4) - word(bed, (len & ~3u) - 4)), 10);
      }
      if (len % 2 == 1) {
        EXPECT_EQ(faded[len - 1], bed[len - 1]);
      }
    }
  }
}

// Only the ends that cut into sound are ramped: a hit read from silence, or
// up to where the material falls silent, keeps its edge.
TEST(HitFade, RampsOnlyEdgesThatCutIntoSound) {
  constexpr uint32_t kRamp = 4 * kEdgeFadeFrames;
  std::vector<uint8_t> material = noise(20000, 4);
  std::fill(material.begin(), material.begin() + 2000, 0);  // silence, then sound
  std::fill(material.begin() + 12000, material.end(), 0);   // sound, then silence
  struct Case {
    uint64_t from;
    uint32_t len;
    bool in, out;
  };
  const Case cases[] = {
      {2000, 4000, false, true},
      {5000, 4000, true, true},
      {5000, 12000 - 5000, true, false},
      {2000, 10000, false, false},
      {0, 100, false, false},
      {19000, 1000, false, false},
      {2000 - kRamp, 4000, false, true},
      {2004, 4000, true, true},
  };
  for (const Case& c : cases) {
    const HitEdges edges = soundingEdges(material.data(), material.size(), c.from, c.len);
    EXPECT_EQ(edges.in, c.in) << c.from << "+" << c.len;
    EXPECT_EQ(edges.out, c.out) << c.from << "+" << c.len;
  }
}

}  // namespace
}  // namespace quorvane
