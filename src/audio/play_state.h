#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/clean_mix.h"
#include "audio/edge_log.h"
#include "audio/sound_switch.h"
#include "score/audio_format.h"

namespace quorvane {

// The song position and the play buffer, shared by the main thread and the
// audio thread. See docs/ARCHITECTURE.md for who writes what and in which order.
inline constexpr uint32_t kUnityGain = 65536;

struct PlayState {
  // Made where the engine is made, on the main thread: the audio thread
  // never allocates.
  explicit PlayState(uint32_t playBufferBytes) : mainLoop(playBufferBytes, 0) {}

  std::atomic<uint32_t> totalMeasure{0};  // measure now playing
  std::atomic<uint32_t> loopPos{0};       // bytes of it already handed to the device
  std::atomic<uint32_t> oldMeasure{0};    // measure whose successor has been prepared
  std::atomic<int32_t> dropOut{0};        // measures that began before they were ready
  std::atomic<int32_t> preLoadCount{0};   // measures still to replay silently
  // The listener's volume as a gain in 1/65536ths: at kUnityGain the device
  // gets the mix's bytes untouched.
  std::atomic<uint32_t> gain{kUnityGain};
  // The gain the callback reached last, its own (set only before the device
  // has run).
  uint32_t appliedGain = kUnityGain;
  std::vector<uint8_t> mainLoop;  // two halves (one in the first edition)
  // Set before the song starts for the clean mode; null plays the exact sound.
  std::unique_ptr<CleanMix> clean;
  // Set with it before the song starts for a song that mixes both sounds
  // and plays the one chosen; null plays the clean sound alone.
  std::unique_ptr<SoundSwitch> soundSwitch;
  // Set before the song starts to log every edge (offline renders only).
  std::unique_ptr<EdgeLog> edges;

  void makeClean() { clean = std::make_unique<CleanMix>(static_cast<uint32_t>(mainLoop.size())); }
  // Both sounds mixed, `clean` heard first.
  void makeSwitchable(bool cleanFirst) {
    makeClean();
    soundSwitch = std::make_unique<SoundSwitch>(cleanFirst);
  }
};

}  // namespace quorvane
