#include "audio/mixdown.h"

#include <algorithm>
#include <cstring>

#include "audio/break_variation.h"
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
// quarter seconds between their hits: those chunks are not handed to the
// mixer at all. Silent: the first byte is zero and every byte equals the next.
bool isSilent(const uint8_t* chunk) noexcept {
  return chunk[0] == 0 && std::memcmp(chunk, chunk + 1, kChunkBytes - 1) == 0;
}

void raiseFade(LoopSlot& slot) noexcept {
  if (slot.mixLevel <= kFadeTop) slot.mixLevel += kFadeStep;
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
      if (!isSilent(slot.buffer + at))
        mixAudio(target + at, slot.buffer + at, kChunkBytes, slot.mixLevel);
    }
  }
}

void mixSlotsWide(const LoopSlots& slots, int32_t* target) {
  std::fill_n(target, kMeasureBytes / 2, 0);
  for (const LoopSlot& slot : slots.sounds) {
    if (slot.buffer == nullptr) continue;
    LoopSlot levels = slot;  // the fades run ahead on a copy
    for (int j = 0; j < kChunksPerMeasure; ++j) {
      raiseFade(levels);
      const uint32_t at = kChunkBytes * static_cast<uint32_t>(j);
      if (isSilent(slot.buffer + at)) continue;
      for (uint32_t w = 0; w < kChunkBytes / 2; ++w) {
        int16_t sample;
        std::memcpy(&sample, slot.buffer + at + 2 * w, sizeof sample);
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

  // The clean mix first, while the slots' fade levels are those before it.
  if (play.clean != nullptr) {
    int32_t* wide = play.clean->wideLoop.data() + half * (kMeasureBytes / 2);
    mixSlotsWide(slots, wide);
    if (variation != kNoVariation) applyBreakVariation(wide, variation);
    reverbWide(wide, kMeasureBytes / 2, play.clean->reverb);
  }

  mixSlots(slots, target);
  if (variation != kNoVariation) applyBreakVariation(target, variation);
  const uint32_t wraps =
      reverb(reinterpret_cast<uint16_t*>(target), kMeasureBytes, mix.reverbScratch);

  if (mix.report != nullptr) *mix.report = {variation, wraps, countClips(target)};
}

}  // namespace quorvane
