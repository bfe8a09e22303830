#include "app/song_controls.h"

#include <gtest/gtest.h>

#include "testing/song_fixture.h"

namespace quorvane {
namespace {

// The media player's Pause and Play ask for a state: asked for again, it
// stays, where a toggle would undo it.
TEST(SongControls, PauseAndPlayAskedTwiceStayAsAskedOnce) {
  SongRig rig(1, 1);
  ASSERT_TRUE(rig.start());
  rig.play(1);
  ASSERT_FALSE(rig.host.paused);
  SongControls song(rig.engine);
  for (bool paused : {true, true, false, false, true}) {
    song.setPausedByUser(paused);
    EXPECT_EQ(song.pausedByUser(), paused);
    EXPECT_EQ(rig.host.paused, paused);
  }
}

// A seek holds the device itself, so the programs hold it nowhere else, and
// it plays again once the replay has landed.
TEST(SongControls, ASeekHoldsTheDeviceUntilItsReplayLands) {
  SongRig rig(1, 1);
  ASSERT_TRUE(rig.start());
  rig.play(40);
  rig.settle();
  SongControls song(rig.engine);
  const uint32_t playing = song.playing().measure;
  song.back();
  EXPECT_TRUE(rig.host.paused);
  EXPECT_TRUE(song.replayDue());
  EXPECT_EQ(rig.play(1), measureRun(playing - 31, playing));
  EXPECT_FALSE(song.replayDue());
  EXPECT_FALSE(rig.host.paused);
}

}  // namespace
}  // namespace quorvane
