#pragma once
#include <cstdint>

namespace quorvane {

// The sleep timer: after the minutes set the sound fades out over 30 s and
// the program pauses. Times are milliseconds of one steady clock (SDL's
// ticks). A pure value, the main loop's.
class SleepTimer {
 public:
  static constexpr uint32_t kFadeMilliseconds = 30'000;

  // Runs out `minutes` after `now`; 0 turns it off.
  void set(uint32_t now, double minutes);
  bool running() const { return running_; }
  // The minutes last set, 0 when off.
  double minutesSet() const { return running_ ? minutes_ : 0; }
  // Milliseconds until it runs out, 0 once it has.
  uint32_t left(uint32_t now) const;
  // The sound's share: 1 until the timer runs out, then down in a straight
  // line to 0 at the fade's end.
  double fade(uint32_t now) const;
  // The fade has ended: time to pause.
  bool faded(uint32_t now) const;

 private:
  bool running_ = false;
  double minutes_ = 0;
  uint32_t end_ = 0;
};

// The s key: off, 15, 30, 45, 60, 90, 120 minutes, then off again; from a
// setting between two of them, the next one up.
double nextSleepMinutes(double minutesSet);

}  // namespace quorvane
