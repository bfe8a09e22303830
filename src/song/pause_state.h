#pragma once

#include "song/host.h"

namespace quorvane {

// The one owner of the device's pause. The song holds the device while it
// waits for a worker (and from the opening of the device), a seek holds it
// for its replay; the work of the next measure releases it once no replay is
// due. The jump prompt holds it too, from its opening to its jump, and the end
// of a replay does not release that hold. The user's pause (space) is kept
// apart: the device sounds only when nothing holds it. A seek lands and plays
// on, so it ends the user's pause: what is heard, the clock and the next space
// then agree. The prompt's jump is the one exception: a pause or a play asked
// for while the prompt was open is what the user wants once it has jumped.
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
    if (!pausedByUser_ && !prompt_) setPaused(false);
  }
  // j: the device stands still while the measure is typed.
  void holdForPrompt() {
    prompt_ = true;
    askedDuringPrompt_ = false;
    setPaused(true);
  }
  // A seek, and with it the end of an open prompt.
  void holdForSeek() {
    if (!(prompt_ && askedDuringPrompt_)) pausedByUser_ = false;
    prompt_ = false;
    hold();
  }
  // Space: pauses or resumes; true when the user has paused.
  bool toggleByUser() {
    pausedByUser_ = !pausedByUser_;
    askedDuringPrompt_ = askedDuringPrompt_ || prompt_;
    if (pausedByUser_ || !(held_ || prompt_)) setPaused(pausedByUser_);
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
  bool prompt_ = false;
  bool askedDuringPrompt_ = false;
  bool pausedByUser_ = false;
  bool devicePaused_ = true;
};

}  // namespace quorvane
