#include "song/song_position.h"

#include <algorithm>
#include <limits>

#include "song/engine.h"
#include "song/measure_number.h"
#include "song/seed_handoff.h"

namespace quorvane {

namespace {

constexpr uint32_t kSeekReplay = 32;
constexpr uint32_t kRestartReplay = 16;
constexpr uint32_t kSecondSection = 32;

// Sets the position `replay` measures before where playback is to resume,
// worked out from the measure playing under the same lock, so a callback
// still finishing cannot slip a measure end in between.
template <typename Resume>
void seek(Engine& engine, Resume resumeAt, uint32_t replay) {
  engine.pause.holdForSeek();
  AudioLock lock(engine.host);
  PlayState& play = engine.play;
  const uint32_t playing = play.totalMeasure.load(std::memory_order_relaxed);
  play.totalMeasure.store(resumeAt(playing) - replay, std::memory_order_relaxed);
  play.preLoadCount.store(static_cast<int32_t>(replay), std::memory_order_release);
}

}  // namespace

void readStartPosition(Engine& engine) {
  const int32_t even = engine.positions.readEven();
  const int32_t odd = engine.positions.readOdd();
  engine.storedPosition.storedEven = even;
  engine.storedPosition.storedOdd = odd;
  engine.play.totalMeasure.store(static_cast<uint32_t>(std::max(even, odd)));
}

void rewindForReplay(Engine& engine) {
  uint32_t measure = engine.play.totalMeasure.load();
  int32_t replay = 0;
  for (int i = 0; i < engine.rules.rewindMeasures; ++i) {
    if (measure > 1) {
      --measure;
      ++replay;
    }
  }
  engine.play.totalMeasure.store(measure);
  engine.play.preLoadCount.store(replay);
  requestReplayDigits(engine, measure, static_cast<uint32_t>(replay));
}

void seekBack(Engine& engine) {
  seek(
      engine, [](uint32_t playing) { return playing; }, kSeekReplay);
}

void seekForward(Engine& engine) {
  seek(
      engine, [](uint32_t playing) { return playing + 2 * kSeekReplay; }, kSeekReplay);
}

void seekRestart(Engine& engine) {
  seek(
      engine, [](uint32_t) { return kSecondSection; }, kRestartReplay);
}

void seekJump(Engine& engine, std::string_view typed) {
  const std::optional<int64_t> number = scanDecimal(typed);
  auto typedMeasure = [&number](uint32_t playing) {
    if (!number) return playing;
    // Measures run to 4294967295; a negative number counts back from the
    // song's end. Beyond that range the nearest number it holds is meant.
    const int64_t clamped = std::clamp<int64_t>(*number, std::numeric_limits<int32_t>::min(),
                                                std::numeric_limits<uint32_t>::max());
    return static_cast<uint32_t>(clamped);
  };
  seek(engine, typedMeasure, kSeekReplay);
}

}  // namespace quorvane
