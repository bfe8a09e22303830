#pragma once
#include <array>
#include <atomic>
#include <cstdint>

#include "audio/true_peak_limiter.h"
#include "score/audio_format.h"

namespace quorvane {

// Which of the two sounds the device hands out, in a song that mixes both
// (the programs): the exact bytes of the play buffer, or the clean ones that
// the limiter makes of the wide mix. The listener's choice is taken at the
// next measure start heard and crosses over in kFadeFrames, so neither the
// change of mix nor the change of level (the clean sound plays at the
// broadcast level) makes a step. The limiter takes every frame of the wide
// mix whichever sound is heard, so the clean sound is warm when it is chosen
// and plays then exactly what a song clean from the start plays.
class SoundSwitch {
 public:
  static constexpr uint32_t kFadeFrames = kSampleRate / 20;  // 50 ms

  explicit SoundSwitch(bool clean) : chosen_(clean), heard_(clean) {}
  SoundSwitch(const SoundSwitch&) = delete;
  SoundSwitch& operator=(const SoundSwitch&) = delete;

  // The listener's choice. A lone flag that hands no data over: the callback
  // needs only to see it by the next measure start, so relaxed order.
  // Main thread.
  void choose(bool clean) { chosen_.store(clean, std::memory_order_relaxed); }
  bool chosen() const { return chosen_.load(std::memory_order_relaxed); }

  // Hands out `frames` frames to `out` (16-bit, little-endian): the exact
  // frames from `exact`, or the limiter's frames from `wide`, or on the way
  // from one to the other (null: silence, for either). At a measure's start
  // the choice is taken. The limiter is fed `wide` in every case.
  // Audio thread.
  void play(const uint8_t* exact, const int32_t* wide, bool measureStart, TruePeakLimiter& limiter,
            uint8_t* out, uint32_t frames) noexcept;

  // The sound handed out last, whatever a crossover still running says.
  // Audio thread.
  bool cleanHeard() const { return heard_; }

 private:
  static constexpr uint32_t kBlockFrames = 512;

  std::atomic<bool> chosen_;
  // The callback's own:
  bool heard_;                      // the sound crossed over to, or playing
  uint32_t crossed_ = kFadeFrames;  // frames of the crossover played; kFadeFrames: none runs
  std::array<uint8_t, kBlockFrames * kBytesPerFrame> cleanBlock_{};  // the limiter's frames
};

}  // namespace quorvane
