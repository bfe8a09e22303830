#include "audio/break_variation.h"

#include <cstring>

#include "audio/edge_fade.h"
#include "score/audio_format.h"

namespace quorvane {
namespace {

constexpr int kVariationOdds = 14;
constexpr int kVariations = 8;

// Stutter: the quarter second at 529200 repeated to the end of the measure.
constexpr uint32_t kStutterSource = 529200;
// Drop: a quarter second of silence near the end.
constexpr uint32_t kDropStart = 617400;
// Gate: seven eighth-second gaps, one every quarter second.
constexpr uint32_t kGateStart = 374850;
constexpr uint32_t kGateGap = kChunkBytes / 2;
constexpr int kGateGaps = 7;
// Tail repeat: the last half second but one fills the third quarter of the second half.
constexpr uint32_t kTailSource = 617400;
constexpr uint32_t kTailBytes = 2 * kChunkBytes;
constexpr uint32_t kTailFirstCopy = kMeasureBytes / 2;

// The edits are written in bytes of the 16-bit mix; a wide mix (one int32_t
// a sample) takes them at the same samples.
template <typename T>
T* at(T* m, uint32_t byte) noexcept {
  if constexpr (sizeof(T) == 1) return m + byte;
  return m + byte / 2;
}
template <typename T>
constexpr size_t bytesOf(uint32_t bytes) {
  if constexpr (sizeof(T) == 1) return bytes;
  return bytes / 2 * sizeof(T);
}

template <typename T>
void stutter(T* m) noexcept {
  for (uint32_t to = kStutterSource + kChunkBytes; to < kMeasureBytes; to += kChunkBytes) {
    std::memcpy(at(m, to), at(m, kStutterSource), bytesOf<T>(kChunkBytes));
  }
}

template <typename T>
void drop(T* m) noexcept {
  std::memset(at(m, kDropStart), 0, bytesOf<T>(kChunkBytes));
}

template <typename T>
void gate(T* m) noexcept {
  for (int i = 0; i < kGateGaps; ++i) {
    std::memset(at(m, kGateStart + kChunkBytes * i), 0, bytesOf<T>(kGateGap));
  }
}

template <typename T>
void tailRepeat(T* m) noexcept {
  for (uint32_t to = kTailFirstCopy; to < kTailSource; to += kTailBytes) {
    std::memcpy(at(m, to), at(m, kTailSource), bytesOf<T>(kTailBytes));
  }
}

template <typename T>
void applyVariation(T* measure, int variation) noexcept {
  switch (variation) {
    case 0:
    case 2:
      stutter(measure);
      break;
    case 1:
    case 3:
      drop(measure);
      break;
    case 4:
      gate(measure);
      break;
    case 5:
    case 6:
    case 7:
      tailRepeat(measure);
      break;
    default:
      break;
  }
}

}  // namespace

int breakVariation(int intRand1, int intRand2, uint32_t measure) noexcept {
  const bool sectionEnds = (measure + 1) % kMeasuresPerSection == 0;
  if (intRand1 % kVariationOdds != 1 && !sectionEnds) return kNoVariation;
  return intRand2 % kVariations;
}

void applyBreakVariation(uint8_t* measure, int variation) noexcept {
  applyVariation(measure, variation);
}

void applyBreakVariation(int32_t* measure, int variation) noexcept {
  applyVariation(measure, variation);
}

VariationSeams variationSeams(int variation) noexcept {
  VariationSeams seams;
  auto seam = [&](uint32_t at) { seams.at[seams.count++] = at; };
  switch (variation) {
    case 0:
    case 2:
      for (uint32_t to = kStutterSource + kChunkBytes; to <= kMeasureBytes; to += kChunkBytes) {
        seam(to);
      }
      break;
    case 1:
    case 3:
      seam(kDropStart);
      seam(kDropStart + kChunkBytes);
      break;
    case 4:
      for (int i = 0; i < kGateGaps; ++i) {
        seam(kGateStart + kChunkBytes * i);
        seam(kGateStart + kChunkBytes * i + kGateGap);
      }
      break;
    case 5:
    case 6:
    case 7:
      for (uint32_t to = kTailFirstCopy; to <= kTailSource; to += kTailBytes) seam(to);
      break;
    default:
      break;
  }
  return seams;
}

void fadeVariationSeams(int32_t* measure, int variation) noexcept {
  const VariationSeams seams = variationSeams(variation);
  for (int i = 0; i < seams.count; ++i) fadeSeam(measure, kMeasureBytes, seams.at[i]);
}

}  // namespace quorvane
