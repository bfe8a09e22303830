#pragma once
#include <cstdint>

#include "pidigits/digit_handoff.h"
#include "pidigits/early_digits.h"
#include "score/song_random.h"
#include "song/host.h"

namespace quorvane {

// What the hand-off shows: the position last handed to the digit worker and
// the digits that seeded the generator last.
struct ShownSeed {
  uint32_t piPos = 0;
  char shownDigits[256]{};
};

// The main thread's side of the digit worker, and the only writer of the
// hand-off it shares with it (see DigitHandoff), of the positions asked for
// early and of the seed shown. One worker at a time computes the digits at a
// measure's pi position; the generator is seeded from them when they are
// needed, eight measures later.
// Main thread; the digit worker reads and writes only the DigitHandoff, in
// the order its header gives.
class SeedChannel {
 public:
  explicit SeedChannel(Host& host) : host_(host) {}
  SeedChannel(const SeedChannel&) = delete;
  SeedChannel& operator=(const SeedChannel&) = delete;

  // Starts a worker for `position` as it stands, without showing it. The
  // worker takes the digits asked for early when there are any.
  // Main thread.
  void start(int32_t position);

  // Asks a new worker for the pi position of `m` (its top three bits
  // cleared) and shows that position from now on. The previous worker must
  // have finished. Once a replay's hand-offs are behind, the positions of
  // the hand-offs ahead are asked for early, the next alone and those after
  // it in runs (a run costs a fraction of its positions one by one), the
  // next run while kAheadLead of the last remain, so that their arithmetic
  // runs while the song plays; only the next, alone, with
  // askEachPositionAlone.
  // Main thread.
  void handOff(uint32_t m);

  // Asks early for the positions of every hand-off from `first` (inclusive
  // when it is one) through the next one after `first + count`: what a
  // replay of that length needs, as one run (each alone with
  // askEachPositionAlone). Asking again leaves out the positions still asked
  // for, so a start may ask before it rewinds. Asking ahead waits for those
  // hand-offs, so that no other run takes the processor from the replay.
  // Main thread.
  void requestReplay(uint32_t first, uint32_t count);

  // Asks ahead for no hand-off after measure `last`, which is less than
  // 2^31 measures ahead: a render that ends there needs none. Before the
  // song starts.
  // Main thread.
  void askAheadThrough(uint32_t last) {
    aheadEnd_ = last;
    aheadEnds_ = true;
  }

  // Asks for every position alone, each on a thread of its own, the
  // replay's too: for a song held to a clock it cannot stop (a station),
  // which renders its first measures as fast as it can to catch up with the
  // clock. A run ahead would take the processors from that render, and as a
  // run's positions land together, the hand-off that takes the first of
  // them would wait for the whole run. Before the song starts.
  // Main thread.
  void askEachPositionAlone() { eachPositionAlone_ = true; }

  // Hand-offs asked for ahead in one run, and how many of them may remain
  // when the next run is asked for.
  static constexpr uint32_t kAheadRun = 112;
  static constexpr uint32_t kAheadLead = 16;

  // Whether the worker has finished; then its digits can be read.
  // Main thread.
  bool ready() const { return digits_.calcComplete.load(std::memory_order_acquire); }

  // Polls every millisecond until the worker has finished.
  // Main thread.
  void wait();

  // Shows the finished worker's digits and seeds `rng` with them; returns the seed.
  // Main thread.
  uint32_t seed(SongRandom& rng);

  // Main thread.
  const ShownSeed& shown() const { return shown_; }
  const DigitHandoff& handoff() const { return digits_; }

 private:
  Host& host_;
  DigitHandoff digits_;
  EarlyDigits earlyDigits_;  // positions computed ahead, handed to the digit worker
  ShownSeed shown_;
  uint32_t replayHandOffsLeft_ = 0;  // hand-offs of the replay before asking ahead
  uint32_t aheadEnd_ = 0;            // with aheadEnds_, the last measure asked ahead
  bool aheadEnds_ = false;
  bool eachPositionAlone_ = false;

  void askAhead(uint32_t m);
  void requestHandOffs(uint32_t firstHandOff, uint32_t count);
};

}  // namespace quorvane
