#include "shell/seed_handoff.h"

#include <cstring>

#include "shell/engine.h"
#include "shell/song_notices.h"

namespace quorvane {

namespace {

bool digitsReady(const Engine& engine) {
  return engine.digits.calcComplete.load(std::memory_order_acquire);
}

void pollUntilDigitsReady(Engine& engine) {
  while (!digitsReady(engine)) engine.host.delay(1);
}

void blankPiWaitNotice(Engine& engine) {
  const NoticePlace& at = engine.edition.screen.piWait;
  engine.host.drawText(at.blank, at.grey, at.x, at.line);
  engine.host.flip();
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
  pollUntilDigitsReady(engine);
  blankPiWaitNotice(engine);
}

void awaitDigits(Engine& engine) {
  if (digitsReady(engine)) return;
  if (engine.play.preLoadCount.load(std::memory_order_relaxed) == 0) {
    const NoticePlace& at = engine.edition.screen.piWait;
    engine.host.drawText(kPiWaitNotice, at.grey, at.x, at.line);
    engine.host.flip();
  }
  engine.host.pauseAudio(true);
  pollUntilDigitsReady(engine);
  blankPiWaitNotice(engine);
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
  requestDigits(engine, m);
}

}  // namespace quorvane
