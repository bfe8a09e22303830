#include "audio/break_variation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "score/audio_format.h"
#include "testing/material_fixture.h"

namespace quorvane {
namespace {

TEST(BreakVariation, OneMeasureInFourteenAndEverySectionEnd) {
  struct Case {
    int intRand1, intRand2;
    uint32_t measure;
    int expected;
  };
  const Case cases[] = {
      {1, 12, 5, 4},
      {15, 7, 5, 7},
      {29, 8, 200, 0},
      {14, 3, 5, kNoVariation},
      {0, 3, 30, kNoVariation},
      {0, 3, 31, 3},
      {2, 13, 63, 5},
      {2, 13, 64, kNoVariation},
      {32767, 0, 4294967295u, 0},  // the measure after it is 0, a section start
  };
  // A variation applies when intRand1 mod 14 is 1 or the next measure starts a section: 29 mod 14
  // = 1 picks 8 mod 8 = 0, while measure 31 picks 3 although intRand1 is 0.
  for (const Case& c : cases) {
    EXPECT_EQ(breakVariation(c.intRand1, c.intRand2, c.measure), c.expected)
        << c.intRand1 << " " << c.intRand2 << " " << c.measure;
  }
}

// Each variation's edit, byte range by byte range, on a measure whose every
// word tells its own place.
TEST(BreakVariation, EditsTheSecondHalf) {
  // The words run from 1 to 30000, so none can pass for silence. They repeat after 60000 bytes,
  // and no copy distance below is a multiple of that, so a copy from the wrong place shows.
  std::vector<uint8_t> mixed(kMeasureBytes);
  for (uint32_t at = 0; at < kMeasureBytes; at += 2) {
    const int16_t word = static_cast<int16_t>(1 + (at / 2) % 30000);
    std::memcpy(&mixed[at], &word, 2);
  }
  struct Range {
    uint32_t from, to;  // bytes [from, to) of the result
    int64_t source;     // where they come from in the mixed measure; -1: silence
  };
  auto copies = [](uint32_t source, uint32_t len, std::initializer_list<uint32_t> places) {
    std::vector<Range> ranges;
    for (uint32_t at : places) ranges.push_back({at, at + len, source});
    return ranges;
  };
  std::vector<Range> gate;
  for (uint32_t i = 0; i < 7; ++i) {
    const uint32_t gap = 374850 + 44100 * i;
    gate.push_back({gap, gap + 22050, -1});
    gate.push_back({gap + 22050, gap + 44100, gap + 22050});
  }
  // The seventh gap's sound ends at 683550; this range covers the untouched rest up to 705600.
  gate.push_back({gate.back().to, kMeasureBytes, gate.back().to});
  const std::vector<Range> stutter = copies(529200, 44100, {529200, 573300, 617400, 661500});
  const std::vector<Range> drop = {{617400, 661500, -1}, {661500, 705600, 661500}};
  const std::vector<Range> tail = copies(617400, 88200, {352800, 441000, 529200, 617400});
  const std::vector<Range>* expected[8] = {&stutter, &drop, &stutter, &drop,
                                           &gate,    &tail, &tail,    &tail};

  for (int v = 0; v < 8; ++v) {
    std::vector<uint8_t> edited = mixed;
    applyBreakVariation(edited.data(), v);
    // Untouched: everything before the first edited byte.
    const uint32_t firstEdit = (*expected[v])[0].from;
    EXPECT_EQ(std::memcmp(edited.data(), mixed.data(), firstEdit), 0) << "variation " << v;
    uint32_t covered = firstEdit;
    for (const Range& r : *expected[v]) {
      // Each range must start where the last one ended, so no byte is left unchecked between them.
      ASSERT_EQ(r.from, covered) << "variation " << v;
      const uint32_t len = r.to - r.from;
      if (r.source < 0) {
        EXPECT_EQ(std::vector<uint8_t>(edited.begin() + r.from, edited.begin() + r.to),
                  std::vector<uint8_t>(len, 0))
            << "variation " << v << " at " << r.from;
      } else {
        // The source is read from the unedited measure, so a copy taken from bytes already
        // overwritten would fail.
        EXPECT_EQ(std::memcmp(edited.data() + r.from, mixed.data() + r.source, len), 0)
            << "variation " << v << " at " << r.from;
      }
      covered = r.to;
    }
    EXPECT_EQ(covered, kMeasureBytes) << "variation " << v;
  }
}

// On a slow tone every variation makes steps of thousands at its seams; the
// clean mode's ramps leave none steeper than a ramp's own, and a measure
// whose end was replaced goes to silence there.
TEST(BreakVariation, CleanSeamsLeaveNoStep) {
  constexpr uint32_t kFrames = kMeasureBytes / 4;
  std::vector<int32_t> tone(2 * kFrames);
  for (uint32_t f = 0; f < kFrames; ++f) {
    const auto value =
        static_cast<int32_t>(10000 * std::sin(2 * std::numbers::pi * 1.7 * f / 44100 + 0.3));
    tone[2 * f] = tone[2 * f + 1] = value;
  }
  auto largestStep = [](const std::vector<int32_t>& m) {
    int32_t largest = 0;
    for (size_t w = 2; w < m.size(); ++w) largest = std::max(largest, std::abs(m[w] - m[w - 2]));
    return largest;
  };
  for (int v = 0; v < 8; ++v) {
    std::vector<int32_t> cut = tone;
    applyBreakVariation(cut.data(), v);
    std::vector<int32_t> faded = cut;
    fadeVariationSeams(faded.data(), v);
    EXPECT_GT(largestStep(cut), 1000) << "variation " << v;
    EXPECT_LT(largestStep(faded), 60) << "variation " << v;
    const int32_t last = faded.back();
    EXPECT_TRUE(last == tone.back() || std::abs(last) < 60) << "variation " << v << ": " << last;
  }
}

}  // namespace
}  // namespace quorvane
