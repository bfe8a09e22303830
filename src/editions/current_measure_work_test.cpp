#include "editions/current_measure_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "pidigits/digit_handoff.h"
#include "score/audio_format.h"
#include "testing/song_fixture.h"

namespace quorvane {
namespace {

// Sample loaders that finish only once the main thread has waited a
// millisecond for them, and every resume of the device that came while a
// replay was still due.
class LateLoadersHost : public OfflineHost {
 public:
  void startThread(ThreadEntry entry, void* arg) override {
    if (entry == pi) return OfflineHost::startThread(entry, arg);
    pending_.push_back({entry, arg});
  }
  void delay(uint32_t milliseconds) override {
    OfflineHost::delay(milliseconds);
    for (const Pending& loader : pending_) loader.entry(loader.arg);
    loadersWaitedFor += static_cast<int>(pending_.size());
    pending_.clear();
  }
  void pauseAudio(bool pause) override {
    if (!pause && replayDue != nullptr && replayDue->load() > 0) ++resumesDuringReplay;
    OfflineHost::pauseAudio(pause);
  }

  const std::atomic<int32_t>* replayDue = nullptr;
  int resumesDuringReplay = 0;
  int loadersWaitedFor = 0;

 private:
  struct Pending {
    ThreadEntry entry;
    void* arg;
  };
  std::vector<Pending> pending_;
};

// Late loaders at the section starts of a replay hold the device; only the
// end of the replay starts it, or the replayed measures would be heard and
// playback would resume partway into its measure.
TEST(CurrentMeasureWork, LateLoadersInAReplayKeepTheDeviceSilentUntilItEnds) {
  BasicSongRig<LateLoadersHost> rig(300, 301);
  rig.host.replayDue = &rig.engine.play.preLoadCount;
  ASSERT_TRUE(rig.start());
  EXPECT_EQ(rig.preLoadCount(), 64);
  EXPECT_EQ(rig.play(1), measureRun(238, 301));
  EXPECT_GE(rig.host.loadersWaitedFor, 2) << "no section start in the replay waited";
  EXPECT_EQ(rig.host.resumesDuringReplay, 0);
  EXPECT_FALSE(rig.host.paused);

  // While playing, a late loader pauses the device only for its wait.
  rig.play(kMeasuresPerSection);
  EXPECT_GE(rig.host.loadersWaitedFor, 4);
  EXPECT_FALSE(rig.host.paused);
}

}  // namespace
}  // namespace quorvane
