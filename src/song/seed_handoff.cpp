/*
 * Keeps the digit worker one group ahead of the song: the hand-off at measure 16 seeds from the
 * digits asked for at 8, then asks for those of 16. The order is wait, seed, request, because both
 * threads use engine.digits and calcComplete tells when the main thread may read it. Early
 * requests are keyed by pi position, and startDigitWorker collects them.
 */
#include "song/seed_handoff.h"

#include <cstring>

#include "score/audio_format.h"
#include "song/engine.h"
#include "song/flag_wait.h"
#include "song/measure_arranger.h"

namespace quorvane {

namespace {

// Where the hand-off after `measure` asks for its position.
uint32_t nextHandOff(uint32_t measure) {
  // Strictly after `measure`, even on a boundary: 7 gives 8, and 8 gives 16.
  return (measure / kMeasuresPerGroup + 1) * kMeasuresPerGroup;
}

int32_t piPosition(uint32_t measure) {
  return static_cast<int32_t>(measure & kPiPositionMask);
}

bool digitsReady(const Engine& engine) {
  return engine.digits.calcComplete.load(std::memory_order_acquire);
}

}  // namespace

void requestDigits(Engine& engine, uint32_t measure) {
  const uint32_t position = measure & kPiPositionMask;
  engine.shownSeed.piPos = position;
  startDigitWorker(engine, static_cast<int32_t>(position));
  engine.earlyDigits.request(piPosition(nextHandOff(measure)));
}

void startDigitWorker(Engine& engine, int32_t position) {
  engine.digits.newDigit = position;
  engine.digits.early =
      engine.digits.useReferenceArithmetic ? nullptr : engine.earlyDigits.take(position);
  // The thread start publishes newDigit to the worker.
  engine.digits.calcComplete.store(false, std::memory_order_relaxed);
  // calcComplete must already be false here; cleared later, it could wipe out the worker's own
  // completion and leave the next wait hanging.
  engine.host.startThread(pi, &engine.digits);
}

void requestReplayDigits(Engine& engine, uint32_t first, uint32_t replay) {
  // Counted, not compared, as measures wrap at 2^32.
  const uint32_t firstHandOff = nextHandOff(first);
  // With first 20 and replay 19 the ends are 24 and 40, so (40 - 24) / 8 + 1 = 3 requests: 24, 32
  // and 40.
  const uint32_t handOffs = (nextHandOff(first + replay) - firstHandOff) / kMeasuresPerGroup + 1;
  for (uint32_t i = 0; i < handOffs; ++i) {
    engine.earlyDigits.request(piPosition(firstHandOff + i * kMeasuresPerGroup));
  }
}

void awaitFirstDigits(Engine& engine) {
  if (digitsReady(engine)) return;
  waitForFlag(engine.host, engine.digits.calcComplete);
  engine.rules.showPiWait(engine.host, false);
}

void awaitDigits(Engine& engine) {
  if (digitsReady(engine)) return;
  if (engine.play.preLoadCount.load(std::memory_order_relaxed) == 0) {
    engine.rules.showPiWait(engine.host, true);
  }
  // Not released here: prepareMeasure does that after the hand-off, once preLoadCount is 0.
  engine.pause.hold();
  waitForFlag(engine.host, engine.digits.calcComplete);
  engine.rules.showPiWait(engine.host, false);
}

void applySeed(Engine& engine) {
  static_assert(sizeof engine.shownSeed.shownDigits == sizeof engine.digits.newpiDigits);
  std::memcpy(engine.shownSeed.shownDigits, engine.digits.newpiDigits,
              sizeof engine.shownSeed.shownDigits);
  engine.rng.seed(engine.digits.piValue);
  if (engine.trace) {
    engine.trace->seeded = true;
    engine.trace->seed = engine.digits.piValue;
  }
}

void handOffSeed(Engine& engine, uint32_t m) {
  awaitDigits(engine);
  applySeed(engine);
  if (engine.rules.work.mixValues == MixValueDraws::kAtReseed) drawMixValues(engine);
  requestDigits(engine, m);
}

}  // namespace quorvane
