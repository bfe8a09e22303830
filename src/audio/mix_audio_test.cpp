#include "audio/mix_audio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace quorvane {
namespace {

// What the rest of the program assumes of SDL_MixAudio in our format: the
// source scaled by volume/128, truncated toward zero, added with clipping;
// the volume is used as given, negative or above 128.
TEST(MixAudio, SignedSixteenBitSemantics) {
  struct Case {
    int16_t dst, src;
    int volume;
    int16_t expected;
  };
  const Case cases[] = {
      {1000, 1001, 64, 1500},
      {1000, 1001, 0, 1000},
      {0, 3, 64, 1},
      {0, -3, 64, -1},
      {0, -3000, -20, 468},
      {0, 3000, -20, -468},
      {30000, 10000, 64, 32767},
      {-30000, -10000, 64, -32768},
      {0, 1000, 200, 1562},
      {0, 32767, 128, 32767},
      {0, -32768, 128, -32768},
      {-5, 7, 128, 2},
      {0, 1, 127, 0},
  };
  for (const Case& c : cases) {
    int16_t dst = c.dst;
    mixAudio(reinterpret_cast<uint8_t*>(&dst), reinterpret_cast<const uint8_t*>(&c.src), 2,
             c.volume);
    EXPECT_EQ(dst, c.expected) << c.dst << " + " << c.src << " at " << c.volume;
  }
}

// Lengths count bytes; only whole 16-bit words are mixed, channels are not
// told apart, so a length of 2 more than a multiple of 4 ends on a left word.
TEST(MixAudio, MixesWholeWordsOnly) {
  for (uint32_t len : {0u, 1u, 3u, 6u, 7u}) {
    std::vector<int16_t> dst(4, 0);
    const std::vector<int16_t> src(4, 100);
    mixAudio(reinterpret_cast<uint8_t*>(dst.data()), reinterpret_cast<const uint8_t*>(src.data()),
             len, 128);
    for (uint32_t w = 0; w < dst.size(); ++w) {
      EXPECT_EQ(dst[w], w < len / 2 ? 100 : 0) << "len " << len << " word " << w;
    }
  }
}

}  // namespace
}  // namespace quorvane
