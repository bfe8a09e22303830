/*
 * Fades sound out to a join and back in, in place, by one shared table of raised-cosine weights.
 * One template walks both sample forms over the same byte positions, and the overloaded weigh does
 * the arithmetic for each.
 */
#include "audio/edge_fade.h"

#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

namespace quorvane {
namespace {

std::array<int32_t, kEdgeFadeFrames> makeRamp() {
  std::array<int32_t, kEdgeFadeFrames> ramp{};
  for (uint32_t k = 0; k < kEdgeFadeFrames; ++k) {
    // Taken mid-frame, so before rounding weights k and kEdgeFadeFrames - 1 - k add up to one.
    const double x = std::numbers::pi * (k + 0.5) / kEdgeFadeFrames;
    ramp[k] = static_cast<int32_t>(std::lround(kEdgeFadeOne * 0.5 * (1 - std::cos(x))));
  }
  return ramp;
}

const std::array<int32_t, kEdgeFadeFrames>& ramp() noexcept {
  static const std::array<int32_t, kEdgeFadeFrames> made = makeRamp();
  return made;
}

// The sample at byte `at` of the 16-bit mix, weighted.
void weigh(uint8_t* measure, int64_t at, int32_t weight) noexcept {
  int16_t word;
  std::memcpy(&word, measure + at, sizeof word);
  // Rounds towards zero: -3 at half weight gives -1.
  const auto faded = static_cast<int16_t>(word * weight / kEdgeFadeOne);
  std::memcpy(measure + at, &faded, sizeof faded);
}
void weigh(int32_t* measure, int64_t at, int32_t weight) noexcept {
  int32_t& word = measure[at / 2];
  // Widened first: 65536 times a weight of 32768 overflows 32 bits.
  word = static_cast<int32_t>(int64_t{word} * weight / kEdgeFadeOne);
}

template <typename T>
void fadeAround(T* measure, uint32_t measureBytes, uint32_t seam) noexcept {
  for (uint32_t k = 0; k < kEdgeFadeFrames; ++k) {
    for (uint32_t word = 0; word < kBytesPerFrame; word += 2) {
      for (const int64_t at : {int64_t{seam} + k * kBytesPerFrame + word,
                               int64_t{seam} - (k + 1) * kBytesPerFrame + word}) {
        // Signed positions let the ramp run off the start: with the seam at byte 200, k = 50 lands
        // at -4 and is skipped.
        if (at < 0 || at + 2 > measureBytes) continue;
        weigh(measure, at, ramp()[k]);
      }
    }
  }
}

}  // namespace

int32_t edgeFadeWeight(uint32_t k) noexcept {
  return ramp()[k];
}

void fadeSeam(uint8_t* measure, uint32_t measureBytes, uint32_t seam) noexcept {
  fadeAround(measure, measureBytes, seam);
}

void fadeSeam(int32_t* measure, uint32_t measureBytes, uint32_t seam) noexcept {
  fadeAround(measure, measureBytes, seam);
}

}  // namespace quorvane
