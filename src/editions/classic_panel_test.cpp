#include "editions/classic_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "song/song_notice.h"
#include "testing/classic_fixture.h"
#include "testing/deferred_threads_host.h"

namespace quorvane {
namespace {

using Drawn = OfflineHost::DrawnText;

// A drawn text with its place, one line each, so that lists compare whole.
std::vector<std::string> described(const std::vector<Drawn>& drawn, size_t from = 0) {
  std::vector<std::string> lines;
  for (size_t i = from; i < drawn.size(); ++i) {
    const Drawn& d = drawn[i];
    lines.push_back('"' + d.text + "\" grey " + std::to_string(d.grey) + " x " +
                    std::to_string(d.x) + " line " + std::to_string(d.line) + " size " +
                    std::to_string(d.size));
  }
  return lines;
}

// Saves that never succeed, as in a directory that cannot be written.
class UnwritableStore : public MemoryPositionStore {
 public:
  using MemoryPositionStore::MemoryPositionStore;
  bool save(uint32_t) override { return false; }
};

// A digit worker that finishes only once the main thread waits for it.
struct LateDigitsHost : DeferredThreadsHost {
  LateDigitsHost() : DeferredThreadsHost({pi}) {}
};

TEST(ClassicPanel, ShowsTheSixTextsAtTheirPlaces) {
  OfflineHost host;
  UnwritableStore positions(-5, 1);
  Engine engine(host, classicEdition(), positions, classicDataDirectory());
  ASSERT_TRUE(startOfflineSong(engine));
  playOffline(engine, host, 1, {});
  const std::vector<Drawn> first = {
      {"secfile: sampleb1.wav   volume: 70   mask: 0   ", 100, 0, 7},
      {"m1:-5  m2:1  fileStat: 1  accVol: 37  ", 100, 0, 8},
      {"current pi digit: 0   3...... [1]   ", 100, 0, 9},  // no seed yet
      {"meas:   1/1  vol: 30  dropout: 0                ", 100, 0, 11},
      {"5  ", 100, 340, 3, 100},
      {"1  ", 100, 360, 10, 100},
  };
  EXPECT_EQ(described(host.drawn), described(first));

  const size_t before = host.drawn.size();
  playOffline(engine, host, 7, {});  // measures 2 to 8
  ASSERT_EQ(host.drawn.size() - before, 7u * 6u);
  const std::vector<std::string> eighth = described(host.drawn, host.drawn.size() - 6);
  EXPECT_EQ(eighth[2],
            "\"current pi digit: 8   3......243F6A88 [1]   \" grey 100 x 0 line 9 size 14");
  EXPECT_EQ(eighth[3],
            "\"meas:   8/8  vol: 30  dropout: 0                \" grey 100 x 0 line 11 size 14");
}

TEST(ClassicPanel, NoticesUseTheMeasureLineAndTheReplayNoticeStays) {
  BasicClassicRig<LateDigitsHost> rig(9, 8);
  ASSERT_TRUE(rig.start());
  rig.play(8);  // replay 2 to 9, then the seed at 16 waits for its worker
  std::vector<std::string> line11;
  for (const Drawn& d : rig.host.drawn) {
    if (d.line == 11 && d.text.rfind("meas:", 0) != 0) {
      EXPECT_EQ(d.grey, 100);
      EXPECT_EQ(d.x, 0);
      line11.push_back(d.text);
    }
  }
  std::vector<std::string> expected(8, kReplayNotice);
  // At 8 the worker is waited for during the replay: the blank only. At 16
  // the music plays: the notice, then the blank.
  expected.insert(expected.begin() + 7, std::string(50, ' '));
  expected.push_back(kPiWaitNotice);
  expected.push_back(std::string(50, ' '));
  EXPECT_EQ(line11, expected);
}

}  // namespace
}  // namespace quorvane
