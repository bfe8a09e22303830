#include "song/seed_handoff.h"

#include <cstring>

#include "song/engine.h"
#include "song/flag_wait.h"
#include "song/measure_arranger.h"

namespace quorvane {

namespace {

bool digitsReady(const Engine& engine) {
  return engine.digits.calcComplete.load(std::memory_order_acquire);
}

}  // namespace

void requestDigits(Engine& engine, uint32_t measure) {
  const uint32_t position = measure & kPiPositionMask;
  engine.arranger.piPos = position;
  startDigitWorker(engine, static_cast<int32_t>(position));
}

void startDigitWorker(Engine& engine, int32_t position) {
  engine.digits.newDigit = position;
  // The thread start publishes newDigit to the worker.
  engine.digits.calcComplete.store(false, std::memory_order_relaxed);
  engine.host.startThread(pi, &engine.digits);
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
  engine.pause.hold();
  waitForFlag(engine.host, engine.digits.calcComplete);
  engine.rules.showPiWait(engine.host, false);
}

void applySeed(Engine& engine) {
  static_assert(sizeof engine.arranger.shownDigits == sizeof engine.digits.newpiDigits);
  std::memcpy(engine.arranger.shownDigits, engine.digits.newpiDigits,
              sizeof engine.arranger.shownDigits);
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
