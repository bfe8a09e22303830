#pragma once
#include <cstdint>

#include "audio/device_callback.h"
#include "audio/play_state.h"
#include "song/host.h"
#include "song/pause_state.h"

namespace quorvane {

// The song position as the device plays it: the only writer, on the main
// thread, of totalMeasure, oldMeasure, preLoadCount and the gain, and the
// owner of the device's pause. The device callback writes totalMeasure, loopPos and
// dropOut through feed alone (see docs/ARCHITECTURE.md for the order).
// The main thread changes totalMeasure and preLoadCount only under the audio
// lock or while the device has never run.
// Main thread, except feed (audio thread).
class Transport {
 public:
  // `mixAtMeasureEnd` is what the callback mixes as each measure ends (the
  // first edition), or null.
  Transport(Host& host, PlayState& play, DeviceSource source, LoopMix* mixAtMeasureEnd)
      : host_(host),
        play_(play),
        source_(source),
        mixAtMeasureEnd_(mixAtMeasureEnd),
        pause_(host) {}
  Transport(const Transport&) = delete;
  Transport& operator=(const Transport&) = delete;

  // The device callback: the SDL programs hand the transport to the device,
  // the offline song calls it in turn with the main loop.
  // Audio thread.
  void feed(uint8_t* stream, int len) noexcept {
    fillStream(play_, source_, mixAtMeasureEnd_, stream, len);
  }

  // The position as it stands, each value read on its own (see place for a pair).
  // Main thread.
  uint32_t totalMeasure() const { return play_.totalMeasure.load(std::memory_order_acquire); }
  uint32_t oldMeasure() const { return play_.oldMeasure.load(std::memory_order_relaxed); }
  int32_t preLoadCount() const { return play_.preLoadCount.load(std::memory_order_relaxed); }
  uint32_t loopPos() const { return play_.loopPos.load(std::memory_order_relaxed); }
  int32_t dropOuts() const { return play_.dropOut.load(std::memory_order_relaxed); }
  bool replayDue() const { return preLoadCount() > 0; }

  struct Place {
    uint32_t measure;
    uint32_t loopPos;  // bytes of it handed to the device
  };
  // The measure playing and how far, read as a pair under the audio lock.
  // Main thread.
  Place place() const;

  // True when the callback has moved the song on past the last prepared
  // measure: the main loop's cue to prepare totalMeasure.
  // Main thread.
  bool measureToPrepare() const { return totalMeasure() != oldMeasure(); }

  // The measure's work is done (with its mixdown, where the work makes it):
  // lets the callback see it.
  // Main thread.
  void publishPrepared() { play_.oldMeasure.store(totalMeasure(), std::memory_order_release); }

  // Before the device has run: the position to start from.
  // Main thread.
  void startAt(uint32_t measure) { play_.totalMeasure.store(measure); }

  // Before the device has run: moves back by up to `measures`, never below
  // 1, and counts the measures to replay silently in preLoadCount. Returns
  // the replay's length; its first measure is totalMeasure.
  // Main thread.
  uint32_t beginReplay(int measures);

  // The length of the replay beginReplay(measures) would begin at `measure`.
  // Any thread.
  static uint32_t replayLength(uint32_t measure, int measures);

  // Holds the device and ends a pause by the user (the replay's end starts
  // the sound), then, under the audio lock, sets totalMeasure `count`
  // measures before resumeAt(measure playing) and preLoadCount to `count`,
  // so a callback still finishing cannot slip a measure end in between.
  // Returns the first measure of the replay. Arithmetic wraps at 2^32.
  // Main thread.
  template <typename ResumeAt>
  uint32_t seek(ResumeAt resumeAt, uint32_t count) {
    pause_.holdForSeek();
    AudioLock lock(host_);
    const uint32_t first = resumeAt(play_.totalMeasure.load(std::memory_order_relaxed)) - count;
    play_.totalMeasure.store(first, std::memory_order_relaxed);
    play_.preLoadCount.store(static_cast<int32_t>(count), std::memory_order_release);
    return first;
  }

  // One measure of a silent replay: in one section under the audio lock,
  // calls whileLocked(preLoadCount before the step), moves to the next
  // measure and counts the step. Returns the steps left.
  // Main thread.
  template <typename WhileLocked>
  int32_t replayStep(WhileLocked whileLocked) {
    AudioLock lock(host_);
    const int32_t due = preLoadCount();
    play_.totalMeasure.fetch_add(1, std::memory_order_relaxed);
    whileLocked(due);
    play_.preLoadCount.store(due - 1, std::memory_order_release);
    return due - 1;
  }

  // The listener's volume as the callback's gain (kUnityGain: the mix's bytes).
  // Main thread.
  void setGain(uint32_t gain) { play_.gain.store(gain, std::memory_order_relaxed); }
  // Before the device has run: the gain it starts at, with no ramp to it.
  // Main thread.
  void startGain(uint32_t gain) {
    setGain(gain);
    play_.appliedGain = gain;
  }
  uint32_t gain() const { return play_.gain.load(std::memory_order_relaxed); }

  // In a song that mixes both sounds, the one heard from the next measure
  // start on (see SoundSwitch); a song of one sound keeps it.
  // Main thread.
  void chooseClean(bool clean) {
    if (play_.soundSwitch != nullptr) play_.soundSwitch->choose(clean);
  }
  bool cleanChosen() const {
    return play_.soundSwitch != nullptr ? play_.soundSwitch->chosen() : play_.clean != nullptr;
  }

  // Main thread.
  PauseState& pause() { return pause_; }
  const PauseState& pause() const { return pause_; }

 private:
  Host& host_;
  PlayState& play_;
  const DeviceSource source_;
  LoopMix* const mixAtMeasureEnd_;
  PauseState pause_;
};

}  // namespace quorvane
