#pragma once

#include "song/host.h"

namespace quorvane {

// The one owner of the device's pause. The song holds the device while it
// waits for a worker (and from the opening of the device), a seek holds it
// for its replay; the work of the next measure releases it once no replay is
// due. The user's pause (space) is kept apart: the device sounds only when
// neither holds it. A seek lands and plays on, so it ends the user's pause:
// what is heard, the clock and the next space then agree.
// Main thread.
class PauseState {
 public:
  explicit PauseState(Host& host) : host_(host) {}

  void hold() {
    held_ = true;
    setPaused(true);
  }
  void release() {
    held_ = false;
    if (!pausedByUser_) setPaused(false);
  }
  void holdForSeek() {
    pausedByUser_ = false;
    hold();
  }
  // Space: pauses or resumes; true when the user has paused.
  bool toggleByUser() {
    pausedByUser_ = !pausedByUser_;
    if (pausedByUser_ || !held_) setPaused(pausedByUser_);
    return pausedByUser_;
  }
  bool pausedByUser() const { return pausedByUser_; }
  // Whether the device was last paused (a device is opened paused): while it
  // is, nothing prepared now can be heard before the next release.
  bool devicePaused() const { return devicePaused_; }

 private:
  void setPaused(bool pause) {
    devicePaused_ = pause;
    host_.pauseAudio(pause);
  }

  Host& host_;
  bool held_ = true;  // a device is opened paused
  bool pausedByUser_ = false;
  bool devicePaused_ = true;
};

}  // namespace quorvane
