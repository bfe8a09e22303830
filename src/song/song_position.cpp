#include "song/song_position.h"

#include <algorithm>
#include <limits>

#include "song/engine.h"
#include "song/measure_number.h"

namespace quorvane {

namespace {

constexpr uint32_t kSeekReplay = 32;
constexpr uint32_t kRestartReplay = 16;
constexpr uint32_t kSecondSection = 32;

// The replay up to where playback resumes, and its digits asked for at
// once, as the start-up asks for them.
template <typename ResumeAt>
void seek(Engine& engine, ResumeAt resumeAt, uint32_t replay) {
  const uint32_t first = engine.transport().seek(resumeAt, replay);
  engine.seeds().requestReplay(first, replay);
}

}  // namespace

void askStartReplayDigits(Engine& engine) {
  const uint32_t start = engine.transport().totalMeasure();
  const uint32_t replay = Transport::replayLength(start, engine.rules().rewindMeasures);
  engine.seeds().requestReplay(start - replay, replay);
}

void rewindForReplay(Engine& engine) {
  const uint32_t replay = engine.transport().beginReplay(engine.rules().rewindMeasures);
  engine.seeds().requestReplay(engine.transport().totalMeasure(), replay);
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

void seekTo(Engine& engine, uint32_t measure) {
  seek(
      engine, [measure](uint32_t) { return measure; }, kSeekReplay);
}

}  // namespace quorvane
