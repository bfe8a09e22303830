// A song that mixes both sounds, played offline on the test data: unswitched
// it plays what a song of one sound plays, and a switch crosses over at the
// next measure start from one to the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "audio/sound_switch.h"
#include "offline/offline_song.h"
#include "testing/song_fixture.h"

namespace quorvane {
namespace {

constexpr uint32_t kWordsPerFrame = kBytesPerFrame / 2;
constexpr size_t kMeasureWords = kMeasureBytes / 2;

enum class Mix { exact, clean, both };

// The words a song from `start` hands out over `measures` measures; with
// both sounds mixed, `onBytes` is told how many bytes were handed out so far
// after each device request and may switch.
std::vector<int16_t> take(const Edition& edition, int32_t start, uint32_t measures, Mix mix,
                          bool cleanFirst,
                          const std::function<void(Transport&, size_t)>& onBytes = {}) {
  SongRig rig(start, start, edition, songDataDirectory());
  if (mix == Mix::clean) rig.engine.mixer().makeClean();
  if (mix == Mix::both) rig.engine.mixer().makeSwitchable(cleanFirst);
  EXPECT_TRUE(rig.start());
  std::vector<uint8_t> bytes;
  playOffline(rig.engine, rig.host, measures, [&](const uint8_t* data, size_t size) {
    bytes.insert(bytes.end(), data, data + size);
    if (onBytes) onBytes(rig.engine.transport(), bytes.size());
    return true;
  });
  std::vector<int16_t> words(bytes.size() / 2);
  std::memcpy(words.data(), bytes.data(), bytes.size());
  return words;
}

struct Case {
  const Edition& edition;
  int32_t start;
};

class SwitchedSound : public testing::TestWithParam<int> {
 protected:
  static const Case& which() {
    static const Case cases[] = {{currentEdition(), 300}, {classicEdition(), 300}};
    return cases[GetParam()];
  }
};

TEST_P(SwitchedSound, UnswitchedItPlaysTheBytesOfASongOfOneSound) {
  const Case& c = which();
  constexpr uint32_t kMeasures = 5;
  EXPECT_EQ(take(c.edition, c.start, kMeasures, Mix::both, false),
            take(c.edition, c.start, kMeasures, Mix::exact, false));
  EXPECT_EQ(take(c.edition, c.start, kMeasures, Mix::both, true),
            take(c.edition, c.start, kMeasures, Mix::clean, false));
}

// Asked for in the middle of measures 1 and 3 of the take, the clean sound
// comes in at the start of measure 2 and the exact one again at measure 4,
// each over the crossover's frames: before, the one sound's bytes; after,
// the other's, warm, as if it had played from the start.
TEST_P(SwitchedSound, ASwitchCrossesOverAtTheNextMeasureStart) {
  const Case& c = which();
  constexpr uint32_t kMeasures = 6;
  const std::vector<int16_t> exact = take(c.edition, c.start, kMeasures, Mix::exact, false);
  const std::vector<int16_t> clean = take(c.edition, c.start, kMeasures, Mix::clean, false);
  const std::vector<int16_t> heard =
      take(c.edition, c.start, kMeasures, Mix::both, false, [](Transport& transport, size_t bytes) {
        const size_t measure = bytes / kMeasureBytes;
        if (measure == 1 && bytes % kMeasureBytes > kMeasureBytes / 2) transport.chooseClean(true);
        if (measure == 3 && bytes % kMeasureBytes > kMeasureBytes / 2) transport.chooseClean(false);
      });
  ASSERT_EQ(heard.size(), exact.size());
  ASSERT_EQ(clean.size(), exact.size());
  constexpr size_t kFadeWords = SoundSwitch::kFadeFrames * kWordsPerFrame;
  const size_t toClean = 2 * kMeasureWords;
  const size_t toExact = 4 * kMeasureWords;
  // The crossover from `from` to `to` that starts at word `at`.
  auto crossed = [&](const std::vector<int16_t>& from, const std::vector<int16_t>& to, size_t at,
                     size_t w) {
    const int32_t share = static_cast<int32_t>((w - at) / kWordsPerFrame + 1);
    return static_cast<int16_t>(from[w] + (to[w] - from[w]) * share /
                                              static_cast<int32_t>(SoundSwitch::kFadeFrames));
  };
  size_t differences = 0;
  for (size_t w = 0; w < heard.size(); ++w) {
    int16_t expected;
    if (w < toClean) {
      expected = exact[w];
    } else if (w < toClean + kFadeWords) {
      expected = crossed(exact, clean, toClean, w);
    } else if (w < toExact) {
      expected = clean[w];
    } else if (w < toExact + kFadeWords) {
      expected = crossed(clean, exact, toExact, w);
    } else {
      expected = exact[w];
    }
    ASSERT_EQ(heard[w], expected) << "word " << w << " of measure " << w / kMeasureWords;
    if (w >= toClean && w < toClean + kFadeWords) differences += exact[w] != clean[w];
  }
  // The two sounds differ where they cross, or the crossover shows nothing.
  EXPECT_GT(differences, kFadeWords / 2);
}

INSTANTIATE_TEST_SUITE_P(BothEditions, SwitchedSound, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) {
                           return info.param == 0 ? "current" : "classic";
                         });

}  // namespace
}  // namespace quorvane
