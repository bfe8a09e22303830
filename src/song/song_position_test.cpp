#include "song/song_position.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "editions/current_edition.h"
#include "song/song_driver.h"
#include "testing/scratch_directory.h"
#include "testing/song_fixture.h"

namespace quorvane {
namespace {

TEST(SongPosition, StartsAtTheLargerStoredValueAndRewindsUpTo64Measures) {
  struct Case {
    int32_t even;
    int32_t odd;
    uint32_t start;
    uint32_t rewound;
    int32_t replay;
  };
  const Case cases[] = {
      {1, 1, 1, 1, 0},  // no files
      {100, 101, 101, 37, 64},
      {101, 100, 101, 37, 64},
      {40, 1, 40, 1, 39},
      {2, 1, 2, 1, 1},
      {-5, 1, 1, 1, 0},  // a negative value takes part as it is
      {-5, -3, 4294967293u, 4294967229u, 64},
      {0, 0, 0, 0, 0},
      {std::numeric_limits<int32_t>::max(), 1, 2147483647u, 2147483583u, 64},
  };
  for (const Case& c : cases) {
    SongRig rig(c.even, c.odd);
    rig.engine.readStartPosition();
    EXPECT_EQ(rig.totalMeasure(), c.start) << c.even << "/" << c.odd;
    rewindForReplay(rig.engine);
    EXPECT_EQ(rig.totalMeasure(), c.rewound) << c.even << "/" << c.odd;
    EXPECT_EQ(rig.preLoadCount(), c.replay) << c.even << "/" << c.odd;
  }
}

// The start-up replay's digits asked for before the start-up are the ones it
// takes: every hand-off of the replay through the one after the stored
// measure finds its position in that one run, which the start-up then adds
// nothing to. The first measure traced is the one after the replay's first
// (936, handed off before any measure); the first edition's start from 1001
// computes 1001 itself.
TEST(SongPosition, TheStartUpTakesTheReplayDigitsAskedForBeforeIt) {
  struct Case {
    const Edition& edition;
    int32_t stored;
    uint32_t firstHandOff;
    int32_t runPositions;
  };
  const Case cases[] = {
      {currentEdition(), 1000, 944, 10},
      {classicEdition(), 1001, 976, 5},
  };
  for (const Case& c : cases) {
    BasicSongRig<> rig(c.stored, c.stored - 1, c.edition, songDataDirectory());
    rig.engine.readStartPosition();
    askStartReplayDigits(rig.engine);
    ASSERT_TRUE(rig.start());
    std::vector<uint32_t> handOffs;
    playOffline(rig.engine, rig.host, 10, {}, [&](const MeasureTrace& trace) {
      if (!trace.seeded || trace.measure > 1008) return;
      handOffs.push_back(trace.measure);
      const EarlyPosition* early = rig.engine.seeds().handoff().early;
      ASSERT_NE(early, nullptr) << c.edition.programName << " at " << trace.measure;
      EXPECT_EQ(early->runPositions, c.runPositions)
          << c.edition.programName << " at " << trace.measure;
    });
    ASSERT_FALSE(handOffs.empty()) << c.edition.programName;
    EXPECT_EQ(handOffs.front(), c.firstHandOff) << c.edition.programName;
    EXPECT_EQ(handOffs.back(), 1008u) << c.edition.programName;
  }
}

// A stored 101 is rewound to 37 with 64 to replay, so 38 to 101 are prepared before the device is
// released.
TEST(SongPosition, StartReplaysSilentlyUpToTheStoredMeasureThenPlays) {
  struct Case {
    int32_t even;
    int32_t odd;
    uint32_t firstReplayed;
    uint32_t start;
  };
  for (const Case& c : {Case{100, 101, 38, 101}, Case{40, 1, 2, 40}}) {
    SongRig rig(c.even, c.odd);
    ASSERT_TRUE(rig.start());
    EXPECT_TRUE(rig.host.paused);
    EXPECT_EQ(rig.play(1), measureRun(c.firstReplayed, c.start));
    EXPECT_FALSE(rig.host.paused);
    // Replayed measures are saved too: starting from 40 and 1, the odd position ends at 39,
    // written while the replay passed it. For 101 the pair is 100 and 101.
    EXPECT_EQ(rig.positions.readEven(), static_cast<int32_t>(c.start & ~1u));
    EXPECT_EQ(rig.positions.readOdd(), static_cast<int32_t>((c.start - 1) | 1u));

    // Every replay step but the last shows the notice; the last blanks it.
    int notices = 0;
    int blanks = 0;
    for (const OfflineHost::DrawnText& text : rig.host.drawn) {
      if (text.x != kReplayX || text.line != kReplayLine) continue;
      EXPECT_EQ(blanks, 0) << "nothing after the blank";
      (text.text == kReplayNotice ? notices : blanks)++;
    }
    // From 38 to 101 there are 64 steps: 63 draw the notice and the last one draws the blank.
    EXPECT_EQ(notices, static_cast<int>(c.start - c.firstReplayed));
    EXPECT_EQ(blanks, 1);
  }
}

TEST(SongPosition, WithoutPositionFilesMeasureOneStartsTheSoundAndIsSaved) {
  namespace fs = std::filesystem;
  const ScratchDirectory scratch;
  const fs::path& dir = scratch.path();
  OfflineHost host;
  FilePositionStore positions(dir.string());
  Engine engine(host, currentEdition(), positions, songDataDirectory());
  ASSERT_TRUE(startOfflineSong(engine));
  EXPECT_EQ(engine.transport().preLoadCount(), 0);
  EXPECT_TRUE(mainLoopStep(engine));
  EXPECT_FALSE(host.paused);
  std::stringstream saved;
  saved << std::ifstream(dir / FilePositionStore::kOddFile).rdbuf();
  EXPECT_EQ(saved.str(), "1\n");
  EXPECT_FALSE(fs::exists(dir / FilePositionStore::kEvenFile));
}

// At 0 there is nothing to rewind and no measure is ever prepared, so the release of the device
// that belongs to the per-measure work is never reached.
TEST(SongPosition, BothFilesAtZeroNeverStartTheSound) {
  SongRig rig(0, 0);
  ASSERT_TRUE(rig.start());
  std::vector<uint32_t> prepared;
  const OfflinePlayback playback = playOffline(
      rig.engine, rig.host, 4, [](const uint8_t*, size_t) { return true; },
      [&](const MeasureTrace& trace) { prepared.push_back(trace.measure); });
  EXPECT_FALSE(playback.started);
  EXPECT_EQ(playback.bytes, 0u);
  EXPECT_TRUE(prepared.empty());
  EXPECT_TRUE(rig.host.paused);
}

TEST(SeekKeys, MoveThePositionUnderTheAudioLockWithWrappingArithmetic) {
  struct Case {
    const char* name;
    void (*press)(Engine&);
    uint32_t playing;
    uint32_t measure;
    int32_t replay;
  };
  const Case cases[] = {
      {"b", seekBack, 10, 4294967274u, 32},
      {"b", seekBack, 100, 68, 32},
      {"n", seekForward, 10, 42, 32},
      {"n", seekForward, 4294967290u, 26, 32},
      {"r", seekRestart, 1000, 16, 16},
      {"j 40", [](Engine& e) { seekJump(e, "  40 and text"); }, 10, 8, 32},
      {"j 0", [](Engine& e) { seekJump(e, "0"); }, 10, 4294967264u, 32},
      {"j -5", [](Engine& e) { seekJump(e, "-5"); }, 10, 4294967259u, 32},
      {"j no number", [](Engine& e) { seekJump(e, "abc"); }, 100, 68, 32},
      {"j empty", [](Engine& e) { seekJump(e, ""); }, 100, 68, 32},
      {"j sign only", [](Engine& e) { seekJump(e, "-"); }, 100, 68, 32},
      // Every measure can be typed as it is; beyond the range the nearest is meant.
      {"j 2147483648", [](Engine& e) { seekJump(e, "2147483648"); }, 10, 2147483616u, 32},
      {"j 3000000000", [](Engine& e) { seekJump(e, "3000000000"); }, 10, 2999999968u, 32},
      {"j -1294967296", [](Engine& e) { seekJump(e, "-1294967296"); }, 10, 2999999968u, 32},
      {"j 4294967295", [](Engine& e) { seekJump(e, "4294967295"); }, 10, 4294967263u, 32},
      {"j 4294967296", [](Engine& e) { seekJump(e, "4294967296"); }, 10, 4294967263u, 32},
      {"j huge", [](Engine& e) { seekJump(e, "99999999999999999999"); }, 10, 4294967263u, 32},
      {"j -2147483648", [](Engine& e) { seekJump(e, "-2147483648"); }, 10, 2147483616u, 32},
      {"j huge negative", [](Engine& e) { seekJump(e, "-99999999999"); }, 10, 2147483616u, 32},
  };
  for (const Case& c : cases) {
    SongRig rig(1, 1);
    // A replay under way is replaced.
    rig.engine.transport().seek([&c](uint32_t) { return c.playing + 5; }, 5);
    rig.host.locksTaken = 0;
    c.press(rig.engine);
    EXPECT_EQ(rig.totalMeasure(), c.measure) << c.name;
    EXPECT_EQ(rig.preLoadCount(), c.replay) << c.name;
    EXPECT_EQ(rig.host.locksTaken, 1) << c.name;
    EXPECT_EQ(rig.host.lockDepth, 0) << c.name;
  }
}

// Plays from measure 1 until `measure` plays and has been taken up, then
// pauses the device as the shell does before a seek key.
Engine& playingAt(SongRig& rig, uint32_t measure) {
  // Stored positions of 1 and 1 leave nothing to replay, so the measures played count straight up
  // from 1. The engine returned belongs to the rig, which must outlive the reference.
  EXPECT_TRUE(rig.start());
  rig.play(measure - 1);
  rig.settle();
  EXPECT_EQ(rig.totalMeasure(), measure);
  rig.host.pauseAudio(true);
  return rig.engine;
}

TEST(SeekKeys, ReplayPreparesTheMeasuresUpToWherePlaybackResumes) {
  {
    SongRig rig(1, 1);
    seekBack(playingAt(rig, 10));
    std::vector<MeasureTrace> back;
    // The position is set to 4294967274, so 32 measures are prepared: 21 up to 4294967295, then 0
    // to 10 after the wrap.
    EXPECT_EQ(rig.play(1, &back), measureRun(4294967275u, 10));
    EXPECT_FALSE(rig.host.paused);
    EXPECT_EQ(rig.totalMeasure(), 11u) << "measure 10 played again";

    // j with text that holds no number does exactly what b does.
    SongRig jumpRig(1, 1);
    seekJump(playingAt(jumpRig, 10), "no number");
    std::vector<MeasureTrace> jump;
    jumpRig.play(1, &jump);
    // Stops the test on unequal lengths, since the loop indexes both traces. Comparing seeds,
    // draws and slots shows that the material matches as well as the measure numbers.
    ASSERT_EQ(jump.size(), back.size());
    for (size_t i = 0; i < jump.size(); ++i) {
      EXPECT_EQ(jump[i].measure, back[i].measure);
      EXPECT_EQ(jump[i].seed, back[i].seed);
      EXPECT_EQ(jump[i].intRand1, back[i].intRand1);
      EXPECT_EQ(jump[i].slots, back[i].slots);
    }
  }
  {
    SongRig rig(1, 1);
    seekRestart(playingAt(rig, 20));
    EXPECT_EQ(rig.play(1), measureRun(17, 32));
  }
  {
    // Pressed while 17 plays: 17 is not prepared again.
    SongRig rig(1, 1);
    // The position goes back to 16 and the first replay step reaches 17, the measure prepared
    // last, so the work starts with 18.
    seekRestart(playingAt(rig, 17));
    EXPECT_EQ(rig.play(1), measureRun(18, 32));
    EXPECT_FALSE(rig.host.paused);
  }
}

// The user's pause (space) and the holds of the song meet in PauseState:
// the device sounds only when neither holds it, and a seek ends the pause.
TEST(PauseAndSeek, ASeekDuringAPauseLandsPlaysOnAndEndsThePause) {
  const struct {
    const char* name;
    void (*press)(Engine&);
    uint32_t firstReplayed;
  } keys[] = {
      {"b", seekBack, 4294967275u},
      {"n", seekForward, 43},
      {"j", [](Engine& e) { seekJump(e, "500"); }, 469},
      {"r", seekRestart, 17},
  };
  for (const auto& key : keys) {
    SongRig rig(1, 1);
    Engine& engine = playingAt(rig, 10);
    engine.transport().pause().release();
    ASSERT_TRUE(engine.transport().pause().toggleByUser()) << key.name;
    ASSERT_TRUE(rig.host.paused);
    key.press(engine);
    EXPECT_FALSE(engine.transport().pause().pausedByUser()) << key.name << ": the clock runs again";
    const std::vector<uint32_t> prepared = rig.play(1);
    ASSERT_FALSE(prepared.empty()) << key.name;
    EXPECT_EQ(prepared.front(), key.firstReplayed) << key.name;
    EXPECT_FALSE(rig.host.paused) << key.name << ": the seek plays on";
    EXPECT_TRUE(engine.transport().pause().toggleByUser()) << key.name << ": the next space pauses";
    EXPECT_TRUE(rig.host.paused) << key.name;
  }
}

TEST(PauseAndSeek, SpaceDuringAReplayKeepsTheSoundOffUntilBothHaveEnded) {
  {
    // Paused during the replay: its end does not start the sound.
    SongRig rig(1, 1);
    Engine& engine = playingAt(rig, 10);
    seekBack(engine);
    EXPECT_TRUE(engine.transport().pause().toggleByUser());
    EXPECT_EQ(rig.play(1), measureRun(4294967275u, 10));
    EXPECT_TRUE(rig.host.paused);
    EXPECT_TRUE(engine.transport().pause().pausedByUser());
    EXPECT_FALSE(engine.transport().pause().toggleByUser());
    EXPECT_FALSE(rig.host.paused);
    EXPECT_EQ(rig.play(2), measureRun(11, 11)) << "measure 10 sounds, then 11 is prepared";
  }
  {
    // Paused and resumed during the replay: the replay still ends first.
    SongRig rig(1, 1);
    Engine& engine = playingAt(rig, 10);
    seekBack(engine);
    engine.transport().pause().toggleByUser();
    engine.transport().pause().toggleByUser();
    EXPECT_TRUE(rig.host.paused) << "the replay still holds the device";
    EXPECT_EQ(rig.play(1), measureRun(4294967275u, 10));
    EXPECT_FALSE(rig.host.paused);
  }
}

// The jump prompt holds the device from its opening to its jump, through the
// end of a replay; the user's pause or play asked for meanwhile is answered at
// once and heard once the prompt has jumped.
TEST(PauseAndSeek, ThePromptHoldsTheDeviceUntilItsJump) {
  const struct {
    const char* name;
    bool pausedBefore;
    bool replayRunning;
    int togglesDuringPrompt;
    bool pausedAfterJump;
  } cases[] = {
      {"playing", false, false, 0, false},
      {"a replay running", false, true, 0, false},
      {"paused before, nothing asked", true, false, 0, false},
      {"paused during the prompt", false, false, 1, true},
      {"paused and resumed during the prompt", false, true, 2, false},
      {"resumed during the prompt", true, false, 1, false},
  };
  for (const auto& c : cases) {
    SongRig rig(1, 1);
    Engine& engine = playingAt(rig, 10);
    PauseState& pause = engine.transport().pause();
    pause.release();
    if (c.pausedBefore) pause.toggleByUser();
    if (c.replayRunning) seekBack(engine);
    pause.holdForPrompt();
    for (int i = 0; i < c.togglesDuringPrompt; ++i) {
      pause.toggleByUser();
      EXPECT_TRUE(rig.host.paused) << c.name << ": a play does not end the prompt's hold";
    }
    if (c.replayRunning) {
      rig.play(1);
      EXPECT_TRUE(rig.host.paused) << c.name << ": the replay's end keeps the prompt's hold";
    }
    rig.settle();
    EXPECT_TRUE(rig.host.paused) << c.name;
    seekJump(engine, "500");
    EXPECT_EQ(pause.pausedByUser(), c.pausedAfterJump) << c.name;
    const std::vector<uint32_t> prepared = rig.play(1);
    ASSERT_FALSE(prepared.empty()) << c.name;
    EXPECT_EQ(prepared.front(), 469u) << c.name;
    EXPECT_EQ(rig.host.paused, c.pausedAfterJump) << c.name;
  }
}

}  // namespace
}  // namespace quorvane
