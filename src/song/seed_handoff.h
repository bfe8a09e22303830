#pragma once
#include <cstdint>

namespace quorvane {

class Engine;

// What the hand-off shows: the position last handed to the digit worker and
// the digits that seeded the generator last.
struct ShownSeed {
  uint32_t piPos = 0;
  char shownDigits[256]{};
};

// The main thread's side of the digit worker: one worker at a time computes
// the digits at a measure's pi position; the generator is seeded from them
// when they are needed, eight measures later.

// Asks a new worker for the pi position of `measure` (its top three bits
// cleared) and shows that position from now on. The previous worker must
// have finished. The position of the next hand-off is asked for early, so
// that its arithmetic runs while the song plays the measures in between.
// Main thread.
void requestDigits(Engine& engine, uint32_t measure);

// Starts a worker for `position` as it stands, without showing it. The
// worker takes the digits asked for early when there are any.
// Main thread.
void startDigitWorker(Engine& engine, int32_t position);

// Asks early for the positions of every hand-off from `first` (exclusive)
// through the next one after `first + replay`: what a replay of that length
// needs, all computed at once instead of one after another.
// Main thread.
void requestReplayDigits(Engine& engine, uint32_t first, uint32_t replay);

// The first wait, at start-up: no notice while it lasts, only the blank after.
// Main thread.
void awaitFirstDigits(Engine& engine);

// The wait inside the song: the notice (unless a silent replay is running)
// and the device paused until the worker is done, then the blank. Both go
// where the edition shows the pi-wait notice.
// Main thread.
void awaitDigits(Engine& engine);

// Shows the finished worker's digits and seeds the generator with them.
// Main thread.
void applySeed(Engine& engine);

// The hand-off at every eighth measure m: waits for the worker if need be,
// seeds the generator, draws the mixdown's two values where the edition
// draws them at the re-seed, and asks a new worker for m.
// Main thread.
void handOffSeed(Engine& engine, uint32_t m);

}  // namespace quorvane
