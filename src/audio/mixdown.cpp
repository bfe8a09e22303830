#include "audio/mixdown.h"

#include <algorithm>
#include <cstring>

#include "audio/break_variation.h"
#include "audio/edge_fade.h"
#include "audio/edge_log.h"
#include "audio/mix_audio.h"
#include "audio/mix_kernels.h"
#include "audio/reverb.h"
#include "score/audio_format.h"

namespace quorvane {
namespace {

constexpr int kFadeStep = 2;
constexpr int kFadeTop = kFullVolume - 1;  // levels above this stop rising

uint32_t countClips(const uint8_t* measure) noexcept {
  uint32_t clips = 0;
  for (uint32_t at = 0; at < kMeasureBytes; at += 2) {
    int16_t word;
    std::memcpy(&word, measure + at, sizeof word);
    clips += static_cast<uint32_t>(word == INT16_MIN || word == INT16_MAX);
  }
  return clips;
}

// Mixing silence changes nothing, and most layers are silent for whole
// quarter seconds between their hits: those chunks, known since the slot's
// measure was published, are not handed to the mixer at all.
bool isSilent(const LoopSlot& slot, int chunk) noexcept {
  return (slot.soundingChunks & (1u << chunk)) == 0;
}

void raiseFade(LoopSlot& slot) noexcept {
  if (slot.mixLevel <= kFadeTop) slot.mixLevel += kFadeStep;
}

// The sample of channel `c` in the frame at byte `at` of a measure, 16-bit or wide.
int32_t sampleAt(const uint8_t* measure, uint32_t at, int c) noexcept {
  int16_t word;
  std::memcpy(&word, measure + at + 2 * c, sizeof word);
  return word;
}
int32_t sampleAt(const int32_t* measure, uint32_t at, int c) noexcept {
  return measure[at / 2 + c];
}

// The steps a break variation left at its seams, before any ramp: the jump
// between the frames on either side, or to silence at the measure's end.
template <typename T>
void noteBreakSeams(const T* measure, int variation, uint32_t rampFrames,
                    std::vector<Edge>& edges) {
  const VariationSeams seams = variationSeams(variation);
  for (int i = 0; i < seams.count; ++i) {
    const uint32_t at = seams.at[i];
    int32_t step = 0;
    for (int c = 0; c < 2; ++c) {
      const int32_t after = at < kMeasureBytes ? sampleAt(measure, at, c) : 0;
      step = std::max(step, std::abs(after - sampleAt(measure, at - kBytesPerFrame, c)));
    }
    edges.push_back({at, EdgeKind::kBreakSeam, step, rampFrames});
  }
}

// The echo the reverb forgets after the measure's last frame, as it comes back.
Edge reverbReset(int32_t left, int32_t right, uint32_t rampFrames) {
  const int32_t echo = std::max(std::abs(left), std::abs(right));
  return {kMeasureBytes - kBytesPerFrame, EdgeKind::kReverbReset,
          static_cast<int32_t>(int64_t{echo} * kEchoBackLevel / kFullVolume), rampFrames};
}

}  // namespace

void advanceFades(LoopSlots& slots) noexcept {
  for (LoopSlot& slot : slots.sounds) {
    if (slot.buffer == nullptr) continue;
    for (int j = 0; j < kChunksPerMeasure; ++j) raiseFade(slot);
  }
}

void mixSlots(LoopSlots& slots, uint8_t* target) noexcept {
  std::memset(target, 0, kMeasureBytes);
  for (LoopSlot& slot : slots.sounds) {
    if (slot.buffer == nullptr) continue;
    for (int j = 0; j < kChunksPerMeasure; ++j) {
      raiseFade(slot);
      const uint32_t at = kChunkBytes * static_cast<uint32_t>(j);
      if (!isSilent(slot, j)) mixAudio(target + at, slot.buffer + at, kChunkBytes, slot.mixLevel);
    }
  }
}

void mixSlotsWide(const LoopSlots& slots, int32_t* target) {
  std::fill_n(target, kMeasureBytes / 2, 0);
  for (const LoopSlot& slot : slots.sounds) {
    if (slot.buffer == nullptr) continue;
    LoopSlot levels = slot;  // the fades run ahead on a copy
    const bool ramped = slot.rampedBuffer != nullptr;
    const uint8_t* buffer = ramped ? slot.rampedBuffer : slot.buffer;
    const uint32_t sounding = ramped ? slot.rampedChunks : slot.soundingChunks;
    for (int j = 0; j < kChunksPerMeasure; ++j) {
      raiseFade(levels);
      const uint32_t at = kChunkBytes * static_cast<uint32_t>(j);
      if ((sounding & (1u << j)) == 0) continue;
      for (uint32_t w = 0; w < kChunkBytes / 2; ++w) {
        int16_t sample;
        std::memcpy(&sample, buffer + at + 2 * w, sizeof sample);
        target[at / 2 + w] += mix_kernels::mixedSample(0, sample, levels.mixLevel);
      }
    }
  }
}

void remixLoops(PlayState& play, LoopMix& mix) noexcept {
  LoopSlots& slots = mix.slots;
  const uint32_t measure = play.totalMeasure.load(std::memory_order_acquire);
  const uint32_t half = play.mainLoop.size() > kMeasureBytes ? measure % 2 : 0;
  uint8_t* target = play.mainLoop.data() + half * kMeasureBytes;
  const int variation = breakVariation(mix.intRand1, mix.intRand2, measure);

  EdgeLog* log = play.edges.get();
  const uint32_t bufferAt = half * kMeasureBytes;
  std::vector<Edge> mixEdges;
  if (log != nullptr) log->stage(bufferAt, slots);

  // The clean mix first, while the slots' fade levels are those before it.
  if (play.clean != nullptr) {
    int32_t* wide = play.clean->wideLoop.data() + half * (kMeasureBytes / 2);
    CleanMix& clean = *play.clean;
    mixSlotsWide(slots, wide);
    const uint32_t ramp = clean.fadeHits ? kEdgeFadeFrames : 0;
    if (variation != kNoVariation) {
      applyBreakVariation(wide, variation);
      if (log != nullptr) noteBreakSeams(wide, variation, ramp, mixEdges);
      if (clean.fadeHits) fadeVariationSeams(wide, variation);
    }
    reverbWide(wide, kMeasureBytes / 2, clean.reverb,
               clean.signedDecay ? DecayTerm::kSigned : DecayTerm::kExact,
               clean.fadeHits ? EchoEnds::kRamped : EchoEnds::kCut);
    if (log != nullptr) {
      mixEdges.push_back(reverbReset(clean.reverb.lastEcho[0], clean.reverb.lastEcho[1], ramp));
    }
    clean.levelCurves[half] =
        clean.levelled ? clean.leveller.level(wide, kMeasureBytes / kBytesPerFrame) : LevelCurve{};
  }

  mixSlots(slots, target);
  if (variation != kNoVariation) applyBreakVariation(target, variation);
  const bool logExact = log != nullptr && play.clean == nullptr;
  if (logExact && variation != kNoVariation) noteBreakSeams(target, variation, 0, mixEdges);
  const uint32_t lastFrame = kMeasureBytes - kBytesPerFrame;
  const int32_t dry[2] = {sampleAt(target, lastFrame, 0), sampleAt(target, lastFrame, 1)};
  const uint32_t wraps =
      reverb(reinterpret_cast<uint16_t*>(target), kMeasureBytes, mix.reverbScratch);
  if (logExact) {
    // What the passes accumulated on the last frame, less the input they were fed.
    int32_t echo[2];
    for (int c = 0; c < 2; ++c) {
      const auto accumulated =
          static_cast<int16_t>(mix.reverbScratch.accumulation[lastFrame / 2 + c]);
      echo[c] = accumulated - dry[c] * kEchoFeedLevel / kFullVolume;
    }
    mixEdges.push_back(reverbReset(echo[0], echo[1], 0));
  }
  if (log != nullptr) log->stageMix(bufferAt, mixEdges);

  if (mix.report != nullptr) *mix.report = {variation, wraps, countClips(target)};
}

}  // namespace quorvane
