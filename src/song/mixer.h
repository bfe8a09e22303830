#pragma once
#include <cstdint>
#include <memory>

#include "audio/break_variation.h"
#include "audio/mixdown.h"
#include "audio/play_state.h"
#include "song/host.h"

namespace quorvane {

// The loop slots and the mixdown of them into the play buffer: the only
// writer of the slots, of the two mix values, of the buffer's bytes and of
// the reverb's and the clean mode's scratch. In the current edition the main
// thread mixes; in the first the device callback mixes from loopMix() as
// each measure ends, so the main thread changes what it reads (the slots'
// buffers, intRand1 and intRand2) only under the audio lock.
// Main thread, except where the first edition's callback mixes.
class Mixer {
 public:
  Mixer(Host& host, PlayState& play) : host_(host), play_(play) {}
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Keeps the wide mix and the limiter as well; before the device starts.
  // Main thread.
  void makeClean() { play_.makeClean(); }
  // The clean mode's mix and limiter, or null; the callback writes its log.
  // Main thread.
  CleanMix* clean() const { return play_.clean.get(); }
  // Mixes both sounds and plays the one chosen, the clean one first when
  // `cleanFirst`; before the device starts.
  // Main thread.
  void makeSwitchable(bool cleanFirst) { play_.makeSwitchable(cleanFirst); }
  // The choice between them, or null when only one sound is mixed.
  // Main thread.
  SoundSwitch* soundSwitch() const { return play_.soundSwitch.get(); }

  // Logs every edge the sequencer and the mixdown make from now on
  // (offline renders only); edges() is that log, or null.
  // Main thread, before the song starts.
  void logEdges(std::unique_ptr<EdgeLog> log) { play_.edges = std::move(log); }
  EdgeLog* edges() const { return play_.edges.get(); }
  // Where the layers are built, and what the first edition's callback mixes.
  // Main thread.
  LoopSlots& slots() { return mix_.slots; }
  const LoopSlots& slots() const { return mix_.slots; }
  LoopMix& loopMix() { return mix_; }

  // The mixdown's two values, stored under the audio lock.
  // Main thread.
  void setMixValues(int intRand1, int intRand2);
  int intRand1() const { return mix_.intRand1; }
  int intRand2() const { return mix_.intRand2; }

  // While a trace is being taken every mixdown is made in full and its
  // figures kept; lastMixdown() starts as "none" when reporting begins.
  // Main thread, while the device does not run.
  void reportMixdowns(bool on);
  const MixdownReport& lastMixdown() const { return report_; }

  // The mixdown for the next measure: see remixLoops.
  // Main thread (the first edition: under the audio lock).
  void mix() noexcept;

  // A mixdown that the caller knows will be overwritten before the device
  // can play it: only the fades advance, unless a trace wants the
  // mixdown's figures or the device runs (then it is made in full).
  // Main thread (the first edition: under the audio lock).
  void mixUnheard(bool devicePaused) noexcept;

 private:
  Host& host_;
  PlayState& play_;
  LoopMix mix_;
  MixdownReport report_{kNoVariation, 0, 0};
};

}  // namespace quorvane
