/*
 * Sets where the song is and how many measures must be replayed to get there. totalMeasure holds
 * the position and preLoadCount the replay steps left; a seek sets both together, and each
 * replayStep then takes one off the count and adds one to the position. At start-up
 * readStartPosition has to run before rewindForReplay, which steps back from the position it
 * stored. Positions are unsigned and wrap at 2^32.
 */
#include "shell/song_position.h"

#include <algorithm>
#include <limits>

#include "audio/mixdown.h"
#include "shell/engine.h"
#include "shell/measure_number.h"
#include "shell/song_notices.h"

namespace quorvane {

namespace {

constexpr int32_t kSeekReplay = 32;
constexpr int32_t kRestartMeasure = 16;  // the replay ends at 32, the second section
constexpr int32_t kLastStepsMixedTwice = 1;

// Reads the measure playing and sets the new position under one lock, so a
// callback still finishing cannot slip a measure end in between.
template <typename Target>
void seek(Engine& engine, Target target, int32_t replay) {
  AudioLock lock(engine.host);
  PlayState& play = engine.play;
  play.totalMeasure.store(target(play.totalMeasure.load(std::memory_order_relaxed)),
                          std::memory_order_relaxed);
  play.preLoadCount.store(replay, std::memory_order_release);
}

}  // namespace

// The larger of the two saved numbers wins: with 8 in the even file and 7 in the odd one the song
// starts at 8.
void readStartPosition(Engine& engine) {
  const int32_t even = engine.positions.readEven();
  const int32_t odd = engine.positions.readOdd();
  engine.play.totalMeasure.store(static_cast<uint32_t>(std::max(even, odd)));
}

void rewindForReplay(Engine& engine) {
  uint32_t measure = engine.play.totalMeasure.load();
  int32_t replay = 0;
  for (int i = 0; i < engine.edition.rewindMeasures; ++i) {
    // The rewind stops at measure 1, and only steps really taken are counted, so position plus
    // count still gives the start. From 5 with 32 measures to rewind: position 1, count 4.
    if (measure > 1) {
      --measure;
      ++replay;
    }
  }
  engine.play.totalMeasure.store(measure);
  engine.play.preLoadCount.store(replay);
}

void replayStep(Engine& engine) {
  PlayState& play = engine.play;
  if (play.preLoadCount.load(std::memory_order_relaxed) <= 0) return;
  int32_t left;
  {
    // The lock is released before the drawing below, so the audio callback is not held up by it.
    AudioLock lock(engine.host);
    left = play.preLoadCount.load(std::memory_order_relaxed) - 1;
    play.preLoadCount.store(left, std::memory_order_release);
  }
  engine.host.drawText(left > 0 ? kReplayNotice : kReplayBlank, kNoticeGrey, kReplayX, kReplayLine);
  engine.host.flip();
  {
    AudioLock lock(engine.host);
    play.totalMeasure.fetch_add(1, std::memory_order_relaxed);
  }
  // With a count of 32, left runs from 31 down to 0, and the loops are mixed here at 1 and 0.
  if (left <= kLastStepsMixedTwice) remixLoops(engine);
}

void seekBack(Engine& engine) {
  // The subtraction wraps near the start: from measure 10 the position becomes 4294967274.
  seek(
      engine, [](uint32_t now) { return now - kSeekReplay; }, kSeekReplay);
}

void seekForward(Engine& engine) {
  seek(
      engine, [](uint32_t now) { return now + kSeekReplay; }, kSeekReplay);
}

void seekRestart(Engine& engine) {
  seek(
      engine, [](uint32_t) { return kRestartMeasure; }, kRestartMeasure);
}

void seekJump(Engine& engine, std::string_view typed) {
  // The text is scanned before seek takes the lock, which then covers only the arithmetic and the
  // two stores.
  const std::optional<int64_t> number = scanDecimal(typed);
  seek(
      engine,
      [&number](uint32_t now) {
        if (!number) return now - kSeekReplay;
        // Beyond the 32-bit range the nearest representable measure is meant.
        const int64_t clamped = std::clamp<int64_t>(*number, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max());
        // The replay ends on the measure typed: "40" sets 8, and 32 steps lead to 40. "5" wraps to
        // 4294967269 and the steps carry it through zero to 5.
        return static_cast<uint32_t>(static_cast<int32_t>(clamped)) - kSeekReplay;
      },
      kSeekReplay);
}

}  // namespace quorvane
