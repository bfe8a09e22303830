#pragma once
#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "pidigits/pi_hex_digits.h"

namespace quorvane {

// Digits at one position, computed on a thread of their own (alone or in a
// run with others) ahead of the worker that will hand them over. The
// computing thread writes `digits` (or `failed`, when it found no memory),
// then sets `done` (release) and notifies; a reader waits for `done` (acquire).
// The thread is detached, like the song's other workers, and shares the
// position with its owner, so neither waits for the other to let it go.
struct EarlyPosition {
  int32_t position = 0;
  int32_t runPositions = 1;  // computed together with it, itself included
  char digits[kComputedDigits]{};
  bool failed = false;  // no digits: the worker computes them itself
  std::atomic<bool> done{false};
  bool handedOut = false;  // the owner's alone: given to a worker once
};

// Positions asked for before the song needs them, so that the arithmetic runs
// while the song does other work. Only the owner's thread (the main thread)
// calls request and take; a worker only reads the EarlyPosition it was given.
// Main thread.
class EarlyDigits {
 public:
  EarlyDigits() = default;
  EarlyDigits(const EarlyDigits&) = delete;
  EarlyDigits& operator=(const EarlyDigits&) = delete;

  // Starts computing `position` (1-based, as DigitHandoff::newDigit) unless
  // it is outside 1..kHighestPiPosition or already asked for. Without a
  // thread to be had it does nothing: the worker then computes it itself.
  void request(int32_t position) { requestRun(position, 1); }

  // Starts computing the positions firstPosition + kRunStride * j for j <
  // count, leaving out those outside 1..kHighestPiPosition and those already
  // asked for; what remains, consecutive, is computed as one run on a thread
  // of its own (seedDigitRun's arithmetic: a run costs a fraction of its
  // positions one by one), and each position is published as its run lands.
  // Without a thread to be had it does nothing, as request.
  void requestRun(int32_t firstPosition, int32_t count);

  // Whether `position` is asked for and not yet handed out.
  bool asked(int32_t position) const;

  // The computation for `position`, finished or not, for one worker to wait
  // on; null when it was never asked for. Whatever an earlier worker was
  // given is forgotten here, so the previous worker must have finished.
  const EarlyPosition* take(int32_t position);

  // Waits for the digits of `early` and copies them out; false, with nothing
  // copied, when its thread could not compute them.
  // Any thread.
  static bool copyWhenDone(const EarlyPosition& early, char* digits);

 private:
  void forgetHandedOut();
  void startRun(std::vector<std::shared_ptr<EarlyPosition>>& run);

  std::list<std::shared_ptr<EarlyPosition>> positions_;
};

}  // namespace quorvane
