#pragma once

#include "song/host.h"

namespace quorvane {

// The one owner of the device's pause. The song holds the device while it
// waits for a worker and the keys hold it before a seek; the work of the
// next measure releases it once no replay is due. The user's own pause
// (space) is remembered apart, for the clock.
class PauseState {
 public:
  explicit PauseState(Host& host) : host_(host) {}

  void hold() { setPaused(true); }
  void release() { setPaused(false); }
  // Space: pauses or resumes the device; true when the user has paused it.
  bool toggleByUser() {
    pausedByUser_ = !pausedByUser_;
    setPaused(pausedByUser_);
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
  bool pausedByUser_ = false;
  bool devicePaused_ = true;
};

}  // namespace quorvane
