#include "song/seed_channel.h"

#include <algorithm>
#include <cstring>

#include "pidigits/digit_run.h"
#include "score/audio_format.h"
#include "song/flag_wait.h"

namespace quorvane {

namespace {

// Where the hand-off after `measure` asks for its position.
uint32_t nextHandOff(uint32_t measure) {
  return (measure / kMeasuresPerGroup + 1) * kMeasuresPerGroup;
}

int32_t piPosition(uint32_t measure) {
  return static_cast<int32_t>(measure & kPiPositionMask);
}

}  // namespace

void SeedChannel::start(int32_t position) {
  digits_.newDigit = position;
  digits_.early = digits_.useReferenceArithmetic ? nullptr : earlyDigits_.take(position);
  // The thread start publishes newDigit to the worker.
  digits_.calcComplete.store(false, std::memory_order_relaxed);
  host_.startThread(pi, &digits_);
}

void SeedChannel::handOff(uint32_t m) {
  const uint32_t position = m & kPiPositionMask;
  shown_.piPos = position;
  start(static_cast<int32_t>(position));
  askAhead(m);
}

void SeedChannel::askAhead(uint32_t m) {
  if (digits_.useReferenceArithmetic) return;
  if (replayHandOffsLeft_ > 0) --replayHandOffsLeft_;
  const uint32_t next = nextHandOff(m);
  // While the replay's run covers the next hand-off, no other run takes the
  // processors from it.
  if (replayHandOffsLeft_ > 0 && earlyDigits_.asked(piPosition(next))) return;
  if (eachPositionAlone_) {
    requestHandOffs(next, 1);
    return;
  }
  uint32_t count = kAheadLead - 1 + kAheadRun;
  // Measures wrap at 2^32: an end less than half the song ahead is ahead.
  if (aheadEnds_) {
    if (static_cast<int32_t>(aheadEnd_ - next) < 0) return;
    count = std::min(count, (aheadEnd_ - next) / kMeasuresPerGroup + 1);
  }
  const uint32_t lead = std::min(count, kAheadLead);
  if (earlyDigits_.asked(piPosition(next + (lead - 1) * kMeasuresPerGroup))) return;
  // A run's positions land together, so the next hand-off, due first, has a
  // thread of its own and the run starts after it: the song never waits
  // for a whole run on a busy machine.
  requestHandOffs(next, 1);
  if (count > 1) requestHandOffs(next + kMeasuresPerGroup, count - 1);
}

void SeedChannel::requestReplay(uint32_t first, uint32_t count) {
  if (digits_.useReferenceArithmetic) return;
  // Counted, not compared, as measures wrap at 2^32.
  const uint32_t firstHandOff = first % kMeasuresPerGroup == 0 ? first : nextHandOff(first);
  const uint32_t handOffs = (nextHandOff(first + count) - firstHandOff) / kMeasuresPerGroup + 1;
  replayHandOffsLeft_ = handOffs;
  if (eachPositionAlone_) {
    for (uint32_t i = 0; i < handOffs; ++i)
      requestHandOffs(firstHandOff + i * kMeasuresPerGroup, 1);
    return;
  }
  requestHandOffs(firstHandOff, handOffs);
}

void SeedChannel::requestHandOffs(uint32_t firstHandOff, uint32_t count) {
  // One run for each stretch of consecutive positions: the top bits cleared
  // start the positions again from 0.
  uint32_t begin = 0;
  for (uint32_t i = 1; i <= count; ++i) {
    const bool ends =
        i == count || piPosition(firstHandOff + i * kMeasuresPerGroup) !=
                          piPosition(firstHandOff + (i - 1) * kMeasuresPerGroup) + kRunStride;
    if (!ends) continue;
    earlyDigits_.requestRun(piPosition(firstHandOff + begin * kMeasuresPerGroup),
                            static_cast<int32_t>(i - begin));
    begin = i;
  }
}

void SeedChannel::wait() {
  waitForFlag(host_, digits_.calcComplete);
}

uint32_t SeedChannel::seed(SongRandom& rng) {
  static_assert(sizeof shown_.shownDigits == sizeof digits_.newpiDigits);
  std::memcpy(shown_.shownDigits, digits_.newpiDigits, sizeof shown_.shownDigits);
  rng.seed(digits_.piValue);
  return digits_.piValue;
}

}  // namespace quorvane
