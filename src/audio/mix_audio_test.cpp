#include "audio/mix_audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "platform/simd_levels_for_test.h"

namespace quorvane {
namespace {

// The library's mix, the reference every path must match byte for byte.
void libraryMix(uint8_t* dst, const uint8_t* src, uint32_t len, int volume) {
  SDL_MixAudio(dst, src, len, volume);
}

// Volumes whose products with every sample fit in an int: beyond them the
// library's own arithmetic overflows, so it defines nothing to compare with.
std::vector<int> definedVolumes() {
  std::vector<int> volumes;
  for (int v = -300; v <= 300; ++v) volumes.push_back(v);
  for (int v : {-65535, -40000, -32769, -32768, -32767, -1000, 1000, 32767, 32768, 32769, 40000,
                65535, 65536}) {
    volumes.push_back(v);
  }
  return volumes;
}

std::vector<uint8_t> randomBytes(size_t count, uint32_t seed) {
  std::mt19937 generator(seed);
  std::vector<uint8_t> bytes(count);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(generator());
  return bytes;
}

// Every 16-bit value once as a source sample, in a shuffled order, against
// destinations that are mostly random and often at the limits.
struct EverySample {
  std::vector<uint8_t> src, dst;
  EverySample() {
    std::vector<uint16_t> values(65536);
    for (uint32_t i = 0; i < values.size(); ++i) values[i] = static_cast<uint16_t>(i);
    std::mt19937 generator(7);
    std::shuffle(values.begin(), values.end(), generator);
    src.resize(2 * values.size());
    std::memcpy(src.data(), values.data(), src.size());
    dst = randomBytes(src.size(), 8);
    for (size_t w = 0; w < values.size(); w += 5) {
      const uint16_t limit = (w / 5) % 2 == 0 ? 0x7FFF : 0x8000;
      std::memcpy(&dst[2 * w], &limit, 2);
    }
  }
};

// Cases that show the arithmetic: truncation toward zero, clipping, volumes
// used as given, and a scaled source that keeps only its low 16 bits.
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
      {0, 32767, 300, 11261},       // 76797 keeps its low 16 bits
      {0, -32768, -128, -32768},    // +32768 wraps to -32768
      {100, -32768, -128, -32668},  // and is added as that
      {0, -32768, 65536, 0},        // -2^31 / 128 = -2^24: low bits all zero
  };
  for (SimdLevel level : supportedSimdLevels()) {
    for (const Case& c : cases) {
      int16_t dst = c.dst;
      mixAudio(level, reinterpret_cast<uint8_t*>(&dst), reinterpret_cast<const uint8_t*>(&c.src), 2,
               c.volume);
      EXPECT_EQ(dst, c.expected) << simdLevelName(level) << ": " << c.dst << " + " << c.src
                                 << " at " << c.volume;
    }
  }
}

TEST(MixAudio, EveryLevelMatchesTheLibraryOnEverySampleAndVolume) {
  const EverySample samples;
  const auto len = static_cast<uint32_t>(samples.src.size());
  for (int volume : definedVolumes()) {
    std::vector<uint8_t> expected = samples.dst;
    libraryMix(expected.data(), samples.src.data(), len, volume);
    for (SimdLevel level : supportedSimdLevels()) {
      std::vector<uint8_t> mixed = samples.dst;
      mixAudio(level, mixed.data(), samples.src.data(), len, volume);
      ASSERT_EQ(mixed, expected) << simdLevelName(level) << " at volume " << volume;
    }
  }
}

// Lengths around the vector widths, odd ones leaving a byte alone, and a
// whole measure; both pointers at every offset within a word pair. The
// buffers reach past the mixed bytes so a stray write shows.
TEST(MixAudio, EveryLevelMatchesTheLibraryOnLengthsAndAlignments) {
  constexpr uint32_t kSlack = 8;
  const std::vector<uint32_t> lengths = {0,  1,  2,  3,  5,   30,  31,   32,    33,     63,    64,
                                         65, 66, 95, 97, 127, 129, 1001, 44100, 705600, 705601};
  for (uint32_t len : lengths) {
    const std::vector<uint8_t> src = randomBytes(len + 2 * kSlack, len);
    const std::vector<uint8_t> dst = randomBytes(src.size(), len + 1);
    const int volume = len > 44100 ? 100 : static_cast<int>(len % 300) - 150;
    for (uint32_t dstOffset = 0; dstOffset < 4; ++dstOffset) {
      for (uint32_t srcOffset = 0; srcOffset < 4; ++srcOffset) {
        if (len > 44100 && dstOffset != srcOffset && dstOffset + srcOffset != 3) continue;
        std::vector<uint8_t> expected = dst;
        libraryMix(expected.data() + dstOffset, src.data() + srcOffset, len, volume);
        for (SimdLevel level : supportedSimdLevels()) {
          std::vector<uint8_t> mixed = dst;
          mixAudio(level, mixed.data() + dstOffset, src.data() + srcOffset, len, volume);
          ASSERT_EQ(mixed, expected) << simdLevelName(level) << " len " << len << " offsets "
                                     << dstOffset << "/" << srcOffset;
        }
      }
    }
  }
}

// A mix of a buffer into itself, or into a part of itself further on or
// further back, reads and writes in the library's order.
TEST(MixAudio, EveryLevelMatchesTheLibraryOnOverlappingBuffers) {
  const std::vector<uint8_t> start = randomBytes(640, 3);
  for (int shift : {-33, -32, -2, -1, 0, 1, 2, 3, 31, 32, 33, 64, 200}) {
    const uint32_t len = 256;
    const uint32_t srcAt = 128;
    const uint32_t dstAt = static_cast<uint32_t>(static_cast<int>(srcAt) + shift);
    std::vector<uint8_t> expected = start;
    libraryMix(expected.data() + dstAt, expected.data() + srcAt, len, 90);
    for (SimdLevel level : supportedSimdLevels()) {
      std::vector<uint8_t> mixed = start;
      mixAudio(level, mixed.data() + dstAt, mixed.data() + srcAt, len, 90);
      ASSERT_EQ(mixed, expected) << simdLevelName(level) << " dst at src + " << shift;
    }
  }
}

// Beyond the defined volumes the product wraps around in 32 bits; what the
// library's overflow happens to give is no reference, but every level must
// give the same bytes.
TEST(MixAudio, EveryLevelAgreesOnOverflowingVolumes) {
  const EverySample samples;
  const auto len = static_cast<uint32_t>(samples.src.size());
  for (int volume : {INT_MIN, INT_MIN + 1, -2000000, -65537, -65536, 65537, 100000, 2000000,
                     INT_MAX - 1, INT_MAX}) {
    std::vector<uint8_t> expected = samples.dst;
    mixAudio(SimdLevel::portable, expected.data(), samples.src.data(), len, volume);
    for (SimdLevel level : supportedSimdLevels()) {
      std::vector<uint8_t> mixed = samples.dst;
      mixAudio(level, mixed.data(), samples.src.data(), len, volume);
      ASSERT_EQ(mixed, expected) << simdLevelName(level) << " at volume " << volume;
    }
  }
}

}  // namespace
}  // namespace quorvane
