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

  void hold() { host_.pauseAudio(true); }
  void release() { host_.pauseAudio(false); }
  // Space: pauses or resumes the device; true when the user has paused it.
  bool toggleByUser() {
    pausedByUser_ = !pausedByUser_;
    host_.pauseAudio(pausedByUser_);
    return pausedByUser_;
  }
  bool pausedByUser() const { return pausedByUser_; }

 private:
  Host& host_;
  bool pausedByUser_ = false;
};

}  // namespace quorvane
