#include "audio/device_callback.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/mixdown.h"
#include "score/audio_format.h"

namespace quorvane {

namespace {

// The leveller's gain reduction of `frames` frames from byte `loopPos` of
// the measure at `source`, in tenths of a dB rounded up (0 at unity), for
// measuring.
void logLevels(const CleanMix& clean, const uint8_t* source, const uint8_t* buffer,
               uint32_t loopPos, uint32_t frames, uint8_t* out) {
  if (source == nullptr) {
    std::memset(out, 0, frames);
    return;
  }
  const LevelCurve& curve = clean.levelCurves[(source - buffer) / kMeasureBytes];
  for (uint32_t i = 0; i < frames; ++i) {
    const double gain = curve.at(loopPos / kBytesPerFrame + i);
    const double tenths = gain < 1 ? std::ceil(-200 * std::log10(gain)) : 0;
    out[i] = static_cast<uint8_t>(std::clamp(tenths, 0.0, 255.0));
  }
}

// The clean sound alone: the limiter's frames, and while it is measured its
// gain reduction and the leveller's.
void playClean(CleanMix& clean, const uint8_t* source, const uint8_t* buffer, uint32_t loopPos,
               const int32_t* wide, uint8_t* out, uint32_t frames) {
  uint8_t* log = nullptr;
  if (clean.logged + frames <= clean.reductionLog.size()) {
    log = clean.reductionLog.data() + clean.logged;
    if (clean.levelLog.size() == clean.reductionLog.size()) {
      logLevels(clean, source, buffer, loopPos, frames, clean.levelLog.data() + clean.logged);
    }
    clean.logged += frames;
  }
  clean.limiter.process(wide, out, frames, log);
}

}  // namespace

const uint8_t* preparedHalf(const PlayState& play, uint32_t measure) noexcept {
  if (play.preLoadCount.load(std::memory_order_acquire) != 0) return nullptr;
  // The half of `measure` is complete once the work for the measure before it
  // has finished (oldMeasure is measure - 1 or later). After a dropout it is
  // still being written.
  const uint32_t prepared = play.oldMeasure.load(std::memory_order_acquire);
  if (prepared != measure && prepared != measure - 1) return nullptr;
  // Measure M plays from half (M + 1) mod 2 while the main thread writes half
  // M mod 2 for M + 1.
  return play.mainLoop.data() + ((measure + 1) % 2) * kMeasureBytes;
}

const uint8_t* wholeBuffer(const PlayState& play, uint32_t) noexcept {
  return play.mainLoop.data();
}

void applyGain(uint8_t* bytes, uint32_t length, uint32_t from, uint32_t to) noexcept {
  if (from == kUnityGain && to == kUnityGain) return;
  const uint32_t frames = length / kBytesPerFrame;
  for (uint32_t frame = 0; frame < frames; ++frame) {
    const int64_t gain = int64_t{from} + (int64_t{to} - from) * frame / frames;
    for (uint32_t i = frame * kBytesPerFrame; i < (frame + 1) * kBytesPerFrame; i += 2) {
      int16_t sample;
      std::memcpy(&sample, bytes + i, 2);
      // An arithmetic shift: the gain never exceeds unity, so nothing clips.
      sample = static_cast<int16_t>((sample * gain) >> 16);
      std::memcpy(bytes + i, &sample, 2);
    }
  }
}

void fillStream(PlayState& play, DeviceSource source, LoopMix* mixAtMeasureEnd, uint8_t* stream,
                int len) noexcept {
  const auto measureBytes = source == DeviceSource::kPreparedHalf ? preparedHalf : wholeBuffer;
  uint32_t remaining = static_cast<uint32_t>(len);
  uint32_t written = 0;
  while (remaining != 0) {
    const uint32_t loopPos = play.loopPos.load(std::memory_order_relaxed);
    const uint32_t measure = play.totalMeasure.load(std::memory_order_relaxed);
    const uint32_t chunk = std::min(kMeasureBytes - loopPos, remaining);
    const uint8_t* source = measureBytes(play, measure);
    if (play.edges != nullptr) {
      play.edges->handOut(source != nullptr ? source + loopPos - play.mainLoop.data() : -1, chunk);
    }
    if (play.clean != nullptr) {
      // The same bytes' wide sums, through the limiter; silence goes through it too.
      const int32_t* wide = nullptr;
      if (source != nullptr) {
        wide = play.clean->wideLoop.data() + (source + loopPos - play.mainLoop.data()) / 2;
      }
      CleanMix& clean = *play.clean;
      const uint32_t frames = chunk / kBytesPerFrame;  // devices take whole frames
      if (play.soundSwitch != nullptr) {
        play.soundSwitch->play(source != nullptr ? source + loopPos : nullptr, wide, loopPos == 0,
                               clean.limiter, stream + written, frames);
      } else {
        playClean(clean, source, play.mainLoop.data(), loopPos, wide, stream + written, frames);
      }
    } else if (source != nullptr) {
      std::memcpy(stream + written, source + loopPos, chunk);
    } else {
      std::memset(stream + written, 0, chunk);
    }
    written += chunk;
    remaining -= chunk;
    if (loopPos + chunk < kMeasureBytes) {
      play.loopPos.store(loopPos + chunk, std::memory_order_relaxed);
      continue;
    }
    if (play.oldMeasure.load(std::memory_order_acquire) != measure) {
      play.dropOut.fetch_add(1, std::memory_order_relaxed);
    }
    if (mixAtMeasureEnd != nullptr) remixLoops(play, *mixAtMeasureEnd);
    play.loopPos.store(0, std::memory_order_relaxed);
    play.totalMeasure.store(measure + 1, std::memory_order_release);
  }
  const uint32_t gain = play.gain.load(std::memory_order_relaxed);
  applyGain(stream, written, play.appliedGain, gain);
  play.appliedGain = gain;
}

}  // namespace quorvane
