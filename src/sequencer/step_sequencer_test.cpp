#include "sequencer/step_sequencer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "score/audio_format.h"
#include "score/step_grid.h"
#include "testing/sequencer_fixture.h"

namespace quorvane {
namespace {

// Above the three measures, 2116800 bytes, that renderSequence needs before it renders anything.
constexpr uint32_t kMaterial = 3000000;

// The defaults give a single 4-byte hit on step 0 at volume 128, which leaves the material's words
// unscaled, so a test names only what it varies. Designated initialisers must follow the order of
// these fields.
struct Sequence {
  uint32_t mask = 1;
  uint32_t offset = 0;
  uint32_t stepLen = 4;
  uint32_t advance = 0;
  bool echo = false;
  int slot = 3;
  int volume = 128;
  bool randomLen = false;
  int repeatMode = 0;
  int mixLevel = 0;
};

void build(SequencerRig& rig, const std::vector<uint8_t>& material, const Sequence& q) {
  BuildSequence(rig.context(0), {.sample = material.data(),
                                 .sampleLen = static_cast<uint32_t>(material.size()),
                                 .stepMask = q.mask,
                                 .sampleOffset = q.offset,
                                 .stepLen = q.stepLen,
                                 .stepAdvance = q.advance,
                                 .echo = q.echo,
                                 .slot = q.slot,
                                 .volume = q.volume,
                                 .randomLen = q.randomLen,
                                 .repeatMode = q.repeatMode,
                                 .mixLevel = q.mixLevel});
}

std::vector<uint8_t> measureOf(const SequencerRig& rig, int slot) {
  const uint8_t* buffer = rig.slots.sounds[slot].buffer;
  return buffer == nullptr ? std::vector<uint8_t>{}
                           : std::vector<uint8_t>(buffer, buffer + kMeasureBytes);
}

// Words of the measure holding exactly `value`, as a byte count.
uint32_t bytesAt(const std::vector<uint8_t>& measure, int16_t value) {
  uint32_t words = 0;
  // Words where hits overlap hold a sum and are not counted: two hits of 1000 give 2000. Tests
  // that compare byte counts therefore keep their hits apart.
  for (uint32_t at = 0; at < measure.size(); at += 2) words += wordAt(measure.data(), at) == value;
  return 2 * words;
}

TEST(StepSequencer, OffsetsSettleWithTwoMeasuresOfMaterialAfterThem) {
  struct Case {
    uint32_t materialLen, offset, expected;
  };
  // An offset settles once 1411200 bytes follow it. 4700000 in 5000000 steps back one measure to
  // 3994400, which still leaves too little, then to 3288800. The last case first folds to 2096895
  // and then takes two steps back to 685695.
  const Case cases[] = {
      {3000000, 1000000, 1000000},    {3000000, 1700000, 994400},  {3000000, 3500000, 500000},
      {3000000, 4000000, 294400},     {5000000, 4700000, 3288800}, {6000000, 2000000, 2000000},
      {3000000, 2000000, 1294400},     // half of 6000000 bytes, as the first edition uses
      {2116800, 4294967295u, 685695},  // the comparison must not wrap
  };
  for (const Case& c : cases) {
    EXPECT_EQ(normaliseOffset(c.offset, c.materialLen), c.expected)
        << c.offset << " in " << c.materialLen;
  }
}

// Step 0 reads from the normalised offset, against the material divided by
// the edition's divisor.
TEST(StepSequencer, ReadsFromTheOffsetNormalisedForTheEdition) {
  const std::vector<uint8_t> material = placeMaterial(6000000);
  Edition halving = currentEdition();
  halving.materialDivisor = 2;
  halving.minimumMaterialBytes = 6 * kMeasureBytes;
  for (const auto& [edition, expected] :
       {std::pair{&currentEdition(), 2000000u},
        std::pair{static_cast<const Edition*>(&halving), 1294400u}}) {
    SequencerRig f(*edition);
    build(f, material, {.offset = 2000000, .stepLen = 8});
    const std::vector<uint8_t> measure = measureOf(f, 3);
    EXPECT_EQ(placeAt(measure.data(), 0), expected);
    EXPECT_EQ(placeAt(measure.data(), 4), expected + 4);
  }
}

TEST(StepSequencer, OddStepsSwingAThirdOfAStepLate) {
  SequencerRig f;
  build(f, constantMaterial(kMaterial, 1000), {.mask = 0xFFFFFFFF});
  const std::vector<uint8_t> measure = measureOf(f, 3);
  for (uint32_t start : {0u, 29400u, 44100u, 73500u, 88200u, 117600u, 661500u, 690900u}) {
    EXPECT_EQ(wordAt(measure.data(), start), 1000) << start;
  }
  for (int s = 0; s < kStepsPerMeasure; ++s) EXPECT_EQ(wordAt(measure.data(), stepStart(s)), 1000);
  EXPECT_EQ(bytesAt(measure, 1000), 32u * 4);
}

// Hits are cut at the end of the measure; odd lengths drop their last byte,
// and a length of 2 more than a multiple of 4 ends on a lone left word.
TEST(StepSequencer, HitLengthsEndWithTheMeasure) {
  struct Case {
    int step;
    uint32_t stepLen, expected;
  };
  const Case cases[] = {{31, 88200, 14700}, {29, 88200, 58800}, {28, 88200, 88200},
                        {0, 6, 6},          {0, 7, 6},          {31, 14700, 14700}};
  for (const Case& c : cases) {
    SequencerRig f;
    build(f, constantMaterial(kMaterial, 1000), {.mask = 1u << c.step, .stepLen = c.stepLen});
    EXPECT_EQ(bytesAt(measureOf(f, 3), 1000), c.expected) << "step " << c.step;
  }
}

// Random lengths come from the 16 draws made on entry: step s and s + 16
// share entry s mod 16, and stepLen has no effect.
TEST(StepSequencer, RandomLengthsRepeatEverySixteenSteps) {
  SequencerRig f;
  f.rng.seed(0x243F6A88);
  SongRandom expected = f.rng;
  std::array<uint32_t, 16> lengths{};
  for (uint32_t& len : lengths) len = static_cast<uint32_t>(expected.next()) + 5000;
  build(f, constantMaterial(kMaterial, 1000),
        {.mask = (1u << 3) | (1u << 19), .stepLen = 4, .randomLen = true});
  const std::vector<uint8_t> measure = measureOf(f, 3);
  const uint32_t heard = lengths[3] & ~1u;  // whole words only
  for (int s : {3, 19}) {
    EXPECT_EQ(wordAt(measure.data(), stepStart(s) + heard - 2), 1000) << s;
    EXPECT_EQ(wordAt(measure.data(), stepStart(s) + heard), 0) << s;
  }
  EXPECT_EQ(bytesAt(measure, 1000), 2 * heard);
}

TEST(StepSequencer, EchoCopiesEndWithTheMeasure) {
  struct Case {
    int step;
    uint32_t hit, first, second;
  };
  const Case cases[] = {
      {0, 22050, 22050, 22050},
      {19, 22050, 22050, 14700},
      {27, 22050, 14700, 0},
      {28, 22050, 0, 0},
  };
  for (const Case& c : cases) {
    SequencerRig f;
    build(f, constantMaterial(kMaterial, 1000),
          {.mask = 1u << c.step, .stepLen = 22050, .echo = true, .volume = 64});
    const std::vector<uint8_t> measure = measureOf(f, 3);
    EXPECT_EQ(bytesAt(measure, 500), c.hit) << "step " << c.step;
    EXPECT_EQ(bytesAt(measure, 250), c.first) << "step " << c.step;
    EXPECT_EQ(bytesAt(measure, 125), c.second) << "step " << c.step;
  }
}

// The copies play at volume / 2 and volume / 4, truncated toward zero, and a
// negative volume is used as it is.
TEST(StepSequencer, EchoVolumesTruncateTowardZero) {
  struct Case {
    int volume;
    int16_t hit, first, second;
  };
  // 1000 * -20 / 128 = -156.25; -10: -78.1; -5: -39.06; 7: 54.7; 3: 23.4; 1: 7.8
  const Case cases[] = {{-20, -156, -78, -39}, {7, 54, 23, 7}, {128, 1000, 500, 250}};
  for (const Case& c : cases) {
    SequencerRig f;
    build(f, constantMaterial(kMaterial, 1000), {.echo = true, .volume = c.volume});
    const std::vector<uint8_t> measure = measureOf(f, 3);
    EXPECT_EQ(wordAt(measure.data(), 0), c.hit);
    EXPECT_EQ(wordAt(measure.data(), 88200), c.first);
    EXPECT_EQ(wordAt(measure.data(), 264600), c.second);
  }
}

// Steps whose read would reach the end of the material stay silent but are
// marked in the pattern row.
TEST(StepSequencer, StepsReadingPastTheMaterialAreSilent) {
  SequencerRig f;
  const uint32_t len = 8 * kMeasureBytes / 2 + 4;  // step 8 would end exactly at the end
  build(f, constantMaterial(len, 1000), {.mask = 0x3FF, .advance = 1});
  const std::vector<uint8_t> measure = measureOf(f, 3);
  for (int s = 0; s < 10; ++s) {
    EXPECT_EQ(wordAt(measure.data(), stepStart(s)), s < 8 ? 1000 : 0) << "step " << s;
  }
  EXPECT_EQ(std::string(f.slots.patternDisplay[3]).substr(10, 10), "**********");
}

TEST(StepSequencer, FillsRepeatPartsOfTheMeasure) {
  // Every step reads other material, so every quarter of the measure differs.
  const std::vector<uint8_t> material = placeMaterial(12000000);
  const Sequence base{.mask = 0xFFFFFFFF, .stepLen = 30000, .advance = 1};
  auto render = [&](int repeatMode) {
    SequencerRig f;
    Sequence q = base;
    q.repeatMode = repeatMode;
    build(f, material, q);
    return measureOf(f, 3);
  };
  const std::vector<uint8_t> plain = render(0);
  constexpr uint32_t q = kMeasureBytes / 4;
  auto quarter = [](const std::vector<uint8_t>& m, int i) {
    return std::vector<uint8_t>(m.begin() + i * q, m.begin() + (i + 1) * q);
  };
  struct Case {
    int repeatMode;
    std::array<int, 4> quarterFrom;  // which quarter of the plain render each quarter shows
  };
  const Case cases[] = {{1, {0, 0, 0, 0}}, {2, {2, 3, 2, 3}}, {3, {0, 0, 0, 3}}, {7, {0, 1, 2, 3}}};
  for (const Case& c : cases) {
    const std::vector<uint8_t> filled = render(c.repeatMode);
    for (int i = 0; i < 4; ++i) {
      EXPECT_TRUE(quarter(filled, i) == quarter(plain, c.quarterFrom[i]))
          << "mode " << c.repeatMode << " quarter " << i;
    }
  }
  EXPECT_FALSE(quarter(plain, 0) == quarter(plain, 1));
}

// In the clean mode a fill's copy that cuts into a held hit at an end of the
// measure is ramped there too: the last quarter copied, where the first one
// went on, and the first half copied, where the second one came in.
TEST(StepSequencer, CleanFillsFadeTheEndsOfTheMeasure) {
  struct Case {
    int repeatMode;
    uint32_t mask;
    uint32_t at;  // the byte of the edge's outermost frame
  };
  const Case cases[] = {{1, 1u, kMeasureBytes - 4}, {2, 1u << 15, 0}};
  for (const Case& c : cases) {
    for (const bool clean : {false, true}) {
      SequencerRig f;
      f.fadeHits = clean;
      build(f, constantMaterial(kMaterial, 1000),
            {.mask = c.mask, .stepLen = 200000, .repeatMode = c.repeatMode});
      const int16_t edge = wordAt(measureOf(f, 3).data(), c.at);
      if (clean) {
        EXPECT_LE(edge, 10) << "mode " << c.repeatMode;
      } else {
        EXPECT_EQ(edge, 1000) << "mode " << c.repeatMode;
      }
    }
  }
}

// A song that mixes both sounds renders each measure as the exact song and as
// the clean one render it, from the same draws, and publishes the two together.
TEST(StepSequencer, BothSoundsGetTheMeasuresOfEachSoundAloneFromTheSameDraws) {
  const std::vector<uint8_t> held = constantMaterial(kMaterial, 1000);
  const Sequence requests[] = {
      {.mask = 0x11111111, .stepLen = 200000, .echo = true, .repeatMode = 1},
      {.mask = 0xFFFFFFFF, .randomLen = true, .repeatMode = 2},
      {.mask = 1u << 15, .stepLen = 200000, .repeatMode = 3},
  };
  for (const Sequence& q : requests) {
    SequencerRig exact, clean, both;
    clean.fadeHits = true;
    both.alsoRamped = true;
    for (SequencerRig* rig : {&exact, &clean, &both}) {
      rig->rng.seed(777);
      build(*rig, held, q);
    }
    const LoopSlot& slot = both.slots.sounds[3];
    ASSERT_NE(slot.rampedBuffer, nullptr) << "fill " << q.repeatMode;
    EXPECT_EQ(measureOf(both, 3), measureOf(exact, 3)) << "fill " << q.repeatMode;
    EXPECT_EQ(std::vector<uint8_t>(slot.rampedBuffer, slot.rampedBuffer + kMeasureBytes),
              measureOf(clean, 3))
        << "fill " << q.repeatMode;
    EXPECT_NE(measureOf(exact, 3), measureOf(clean, 3)) << "fill " << q.repeatMode;
    EXPECT_EQ(slot.rampedChunks, clean.slots.sounds[3].soundingChunks);
    EXPECT_EQ(both.rng.state(), exact.rng.state());
    EXPECT_EQ(exact.slots.sounds[3].rampedBuffer, nullptr);
    releaseSlot(both.context(), 3);
    EXPECT_EQ(slot.buffer, nullptr);
    EXPECT_EQ(slot.rampedBuffer, nullptr);
  }
}

// Exactly 16 draws, before anything else, whatever the arguments.
TEST(StepSequencer, AlwaysDrawsSixteenValues) {
  const std::vector<uint8_t> good = constantMaterial(kMaterial, 1000);
  const std::vector<uint8_t> tooShort = constantMaterial(3 * kMeasureBytes - 4, 1000);
  const std::vector<uint8_t> none;
  const std::pair<const std::vector<uint8_t>*, Sequence> calls[] = {
      {&good, {.mask = 0}},
      {&good, {.mask = 0xFFFFFFFF, .echo = true, .randomLen = true, .repeatMode = 1}},
      {&good, {.mask = 0xFFFFFFFF, .advance = 15}},
      {&tooShort, {.mask = 0xFFFFFFFF}},
      {&none, {.mask = 0xFFFFFFFF}},
      {&good, {.slot = kScratchSlot}},
  };
  for (const auto& [material, q] : calls) {
    SequencerRig f;
    f.rng.seed(12345);
    SongRandom expected = f.rng;
    for (int i = 0; i < 16; ++i) expected.next();
    build(f, *material, q);
    EXPECT_EQ(f.rng.draws(), 16u);
    EXPECT_EQ(f.rng.state(), expected.state());
  }
}

TEST(StepSequencer, PatternRowsMarkTheMask) {
  struct Case {
    int slot;
    uint32_t mask;
    std::string row;
  };
  const Case cases[] = {
      {5, 0, "05:SAMPLE " + std::string(32, '-')},
      {7, 0x01010101, "07:SAMPLE *-------*-------*-------*-------"},
      {26, 0x80000003, "26:SAMPLE **" + std::string(29, '-') + "*"},
  };
  for (const Case& c : cases) {
    SequencerRig f;
    build(f, constantMaterial(kMaterial, 1000), {.mask = c.mask, .slot = c.slot});
    EXPECT_EQ(std::string(f.slots.patternDisplay[c.slot]), c.row);
  }
}

// A rebuild replaces the measure and restarts the level; material too short
// to play leaves the slot empty. Every rebuild outside the scratch slot is
// traced.
TEST(StepSequencer, RebuildsReplaceTheMeasureAndShortMaterialEmptiesTheSlot) {
  SequencerRig f;
  std::vector<int> traced;
  f.tracedSlots = &traced;
  const std::vector<uint8_t> good = constantMaterial(kMaterial, 1000);
  build(f, good, {.mask = 0xFFFFFFFF, .mixLevel = 40});
  f.slots.sounds[3].mixLevel = 128;
  build(f, good, {.mask = 0, .mixLevel = 6});
  const LoopSlot& slot = f.slots.sounds[3];
  ASSERT_NE(slot.buffer, nullptr);
  EXPECT_EQ(bytesAt(measureOf(f, 3), 0), kMeasureBytes);
  EXPECT_EQ(slot.mixLevel, 6);
  EXPECT_EQ(slot.ready, 1);

  build(f, constantMaterial(3 * kMeasureBytes - 4, 1000), {.mask = 0xFFFFFFFF});
  EXPECT_EQ(slot.buffer, nullptr);
  BuildSequence(f.context(), {.stepMask = 1, .stepLen = 4, .slot = 4, .volume = 128});
  EXPECT_EQ(f.slots.sounds[4].buffer, nullptr);
  EXPECT_EQ(std::string(f.slots.patternDisplay[4]).substr(0, 11), "04:SAMPLE *");
  build(f, good, {.slot = kScratchSlot});
  EXPECT_EQ(traced, (std::vector<int>{3, 3, 3, 4}));
  EXPECT_EQ(f.host.lockDepth, 0);

  releaseSlot(f.context(), kScratchSlot);
  EXPECT_EQ(f.slots.sounds[kScratchSlot].buffer, nullptr);
}

}  // namespace
}  // namespace quorvane
