#include "sequencer/drum_voices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "score/audio_format.h"
#include "score/drum_kit_tables.h"
#include "score/step_grid.h"
#include "testing/sequencer_fixture.h"

namespace quorvane {
namespace {

// Every 16-bit word of the kit is this, so a hit at volume v reads 100 * v.
constexpr int16_t kKitLevel = 12800;
constexpr uint32_t kKitCells = 80;

// One kit for every test: the voices only read it.
std::vector<uint8_t>& sharedKit() {
  static std::vector<uint8_t> kit = constantMaterial(kKitCells * kDrumCellBytes, kKitLevel);
  return kit;
}

struct KitFixture : SequencerRig {
  KitFixture() {
    drumSample = sharedKit().data();
    drumSampleLen = static_cast<uint32_t>(sharedKit().size());
  }
  ~KitFixture() { drumSample = nullptr; }  // not SDL's to free
  std::string row(int slot) const { return slots.patternDisplay[slot]; }
  int16_t at(int slot, uint32_t byte) const { return wordAt(slots.sounds[slot].buffer, byte); }
};

std::string marks(uint32_t mask) {
  std::string text;
  for (int s = 0; s < kStepsPerMeasure; ++s) text += ((mask >> s) & 1) != 0 ? '*' : '-';
  return text;
}

// The value of the n-th draw (1-based) from the generator as it stands.
int drawNumber(SongRandom rng, int n) {
  int value = 0;
  for (int i = 0; i < n; ++i) value = rng.next();
  return value;
}

TEST(DrumVoices, EachVoiceMakesAFixedNumberOfDraws) {
  struct Voice {
    const char* name;
    void (*build)(SequencerRig&);
    uint64_t draws;
    int scrapOdds;  // the voice's first draw picks the scrap region one time in this many
  };
  const Voice voices[] = {
      {"kick", [](SequencerRig& e) { buildKick(e.context(0), 19, 0, 0x11111111, true); }, 17, 0},
      {"kick without extra hit",
       [](SequencerRig& e) { buildKick(e.context(0), 20, 3, 0x11111115, false); }, 16, 0},
      {"snare", [](SequencerRig& e) { buildSnare(e.context(0), 14); }, 34, 0},
      {"hi-hat", [](SequencerRig& e) { buildOffHH(e.context(0), 8, 1); }, 35, 9},
      {"accent", [](SequencerRig& e) { buildAccent(e.context(0), 10, 2); }, 21, 10},
  };
  for (const Voice& voice : voices) {
    bool scrap = false;
    bool cell = false;
    for (uint32_t seed = 0; seed < 40; ++seed) {
      KitFixture f;
      f.rng.seed(seed);
      const int first = drawNumber(f.rng, 1);
      (voice.scrapOdds != 0 && first % voice.scrapOdds == 0 ? scrap : cell) = true;
      voice.build(f);
      EXPECT_EQ(f.rng.draws(), voice.draws) << voice.name << " seed " << seed;
    }
    EXPECT_TRUE(cell) << voice.name;
    EXPECT_EQ(scrap, voice.scrapOdds != 0) << voice.name;
  }
}

TEST(DrumVoices, KickExtraHitTable) {
  struct Case {
    int r;
    uint32_t mask, expected;
  };
  const Case cases[] = {
      {0, 0x11111111, 0x11111113},  {5, 0x11111111, 0x11111911},  {15, 0x11111111, 0x91111111},
      {37, 0x11111111, 0x11111911},                                // 37 mod 32 = 5
      {16, 0x11111111, 0x11111115}, {16, 0x11111115, 0x11111115},  // step 2 already there
      {23, 0x11111111, 0x51111111}, {24, 0x11111111, 0x11111111}, {31, 0x11111115, 0x11111115},
  };
  for (const Case& c : cases) EXPECT_EQ(withExtraHit(c.mask, c.r), c.expected) << c.r;
}

TEST(DrumVoices, KickPlaysItsMaskWithTheExtraHit) {
  KitFixture f;
  f.rng.seed(77);
  const int r = drawNumber(f.rng, 1);
  buildKick(f.context(), 20, 4, 0x11111115, true);
  EXPECT_EQ(f.randTemp, r);
  EXPECT_EQ(f.row(20), "20:KICK   " + marks(withExtraHit(0x11111115, r)));
  EXPECT_EQ(f.at(20, 0), 5000);  // volume 50

  buildKick(f.context(), 19, 0, 0x11111111, false);
  EXPECT_EQ(f.row(19), "19:KICK   " + marks(0x11111111));
}

// The ghost hits land on steps n and n + 16, quieter, and the scratch slot
// that held them is empty again; its row keeps the ghost pattern.
TEST(DrumVoices, SnareAndHiHatAddAGhostThroughTheScratchSlot) {
  struct Voice {
    const char* name;
    void (*build)(SequencerRig&, int);
    int slot;
    int ghostDraw;  // which draw places the ghost
    uint32_t mainMask;
    std::string label;
    int16_t ghostLevel;  // scratch volume, then mixed in at 60
  };
  const Voice voices[] = {
      {"snare", [](SequencerRig& e, int slot) { buildSnare(e.context(0), slot); }, 14, 18,
       0x01010101, "14:SNARE  ", 468},  // 12800 * 10 / 128 = 1000; 1000 * 60 / 128 = 468
      {"hi-hat", [](SequencerRig& e, int slot) { buildOffHH(e.context(0), slot, 2); }, 9, 19,
       0x44444444, "09:HH     ", 2812},  // 6000 * 60 / 128
  };
  for (const Voice& voice : voices) {
    // A seed whose ghost steps stay clear of the main hits and their tails.
    KitFixture f;
    int n = 0;
    for (uint32_t seed = 1;; ++seed) {
      f.rng.seed(seed);
      n = drawNumber(f.rng, voice.ghostDraw) % 16;
      if (n % 4 == 1 && n != 1) break;
    }
    voice.build(f, voice.slot);
    EXPECT_EQ(f.row(voice.slot), voice.label + marks(voice.mainMask)) << voice.name;
    EXPECT_EQ(f.row(kScratchSlot), "26:SAMPLE " + marks(0x00010001u << n)) << voice.name;
    EXPECT_EQ(f.slots.sounds[kScratchSlot].buffer, nullptr) << voice.name;
    EXPECT_EQ(f.at(voice.slot, stepStart(n)), voice.ghostLevel) << voice.name << " n " << n;
    EXPECT_EQ(f.at(voice.slot, stepStart(n + 16)), voice.ghostLevel) << voice.name;
    EXPECT_EQ(f.host.lockDepth, 0);
  }
}

// The level follows the section of the measure handed over, not the song
// position, which the audio thread may have moved on meanwhile.
TEST(DrumVoices, AccentLevelFollowsTheSectionOfTheMeasureBuilt) {
  KitFixture probe;
  uint32_t seed = 1;
  for (;; ++seed) {  // a seed whose accent plays at least one step
    probe.rng.seed(seed);
    buildAccent(probe.context(), 10, 2);
    if (probe.row(10).find('*') != std::string::npos) break;
  }
  const int expected[] = {7, 9, 12, 9, 7};
  for (uint32_t section = 0; section < 5; ++section) {
    KitFixture f;
    f.rng.seed(seed);
    buildAccent(f.context(section * 32 + 31), 12, 3);
    const uint8_t* measure = f.slots.sounds[12].buffer;
    uint32_t first = 0;
    while (wordAt(measure, first) == 0) first += 2;
    EXPECT_EQ(wordAt(measure, first), 100 * expected[section]) << "section " << section;
    EXPECT_EQ(f.row(12).substr(0, 10), "12:ACCENT ");
  }
}

// An odd fifth draw keeps the pattern's even steps, an even one its odd
// steps; steps 15 and 31 never play.
TEST(DrumVoices, AccentStepsFollowTheParityDraw) {
  for (uint32_t seed = 0; seed < 30; ++seed) {
    KitFixture f;
    f.rng.seed(seed);
    const int pattern = drawNumber(f.rng, 3);
    const int parity = drawNumber(f.rng, 5);
    buildAccent(f.context(), 22, 2);
    const uint32_t half = static_cast<uint32_t>(pattern) & (parity % 2 != 0 ? 0x5555u : 0xAAAAu);
    EXPECT_EQ(f.row(22), "22:ACCENT " + marks(half * 65537)) << seed;
    EXPECT_EQ(f.randTemp, parity);
  }
}

}  // namespace
}  // namespace quorvane
