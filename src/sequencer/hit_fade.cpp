/*
 * Softens hard cuts in 16-bit audio with one shared raised-cosine table. soundingEdges examines
 * the material just outside a hit to decide which ends need a ramp; mixFadedHit takes that answer
 * and weights the words at those ends before mixAudio applies the volume. fadeSeam instead
 * rescales a finished measure in place, so a second call on the same seam fades it again.
 */
#include "sequencer/hit_fade.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "audio/mix_audio.h"

namespace quorvane {
namespace {

constexpr uint32_t kFadeBytes = kHitFadeFrames * kBytesPerFrame;
constexpr int32_t kOne = 32768;
constexpr int kAudibleWord = 16;  // -66 dBFS

std::array<int32_t, kHitFadeFrames> makeRamp() {
  std::array<int32_t, kHitFadeFrames> ramp{};
  for (uint32_t k = 0; k < kHitFadeFrames; ++k) {
    const double x = std::numbers::pi * (k + 0.5) / kHitFadeFrames;
    ramp[k] = static_cast<int32_t>(std::lround(kOne * 0.5 * (1 - std::cos(x))));
  }
  return ramp;
}

int16_t wordAt(const uint8_t* bytes, uint64_t at) {
  int16_t word;
  std::memcpy(&word, bytes + at, sizeof word);
  return word;
}

// The word at byte `at` of a hit of `len` bytes, weighted by the ramps at
// the ends that have one.
int16_t rampedWord(const uint8_t* src, uint32_t at, uint32_t len, HitEdges edges) {
  const uint32_t fromStart = at / kBytesPerFrame;
  // The last frame counts as 0: with 4-byte frames and len 100, byte 96 gives 3 / 4 = 0.
  const uint32_t fromEnd = (len - at - 1) / kBytesPerFrame;
  // Overlapping ramps take the smaller weight, not the product, so a short hit rises and falls
  // once.
  const int32_t weight =
      std::min(edges.in && fromStart < kHitFadeFrames ? hitFadeWeight(fromStart) : kOne,
               edges.out && fromEnd < kHitFadeFrames ? hitFadeWeight(fromEnd) : kOne);
  return static_cast<int16_t>(wordAt(src, at) * weight / kOne);
}

bool sounds(const uint8_t* material, uint64_t from, uint64_t to) {
  for (uint64_t at = from; at + 1 < to; at += 2) {
    if (std::abs(wordAt(material, at)) > kAudibleWord) return true;
  }
  return false;
}

}  // namespace

int32_t hitFadeWeight(uint32_t k) {
  // Built on the first call; k must be below kHitFadeFrames, the table's size.
  static const std::array<int32_t, kHitFadeFrames> ramp = makeRamp();
  return ramp[k];
}

HitEdges soundingEdges(const uint8_t* material, uint64_t materialLen, uint64_t from, uint32_t len) {
  const uint64_t end = std::min(from + len, materialLen);
  // The inner min keeps the unsigned subtraction from wrapping; at byte 0 the range is empty and
  // counts as silence.
  return {.in = sounds(material, from - std::min<uint64_t>(from, kFadeBytes), from),
          .out = sounds(material, end, std::min(end + kFadeBytes, materialLen))};
}

void mixFadedHit(uint8_t* dst, const uint8_t* src, uint32_t len, int volume, HitEdges edges) {
  len &= ~1u;  // a trailing odd byte is left alone, as mixAudio leaves it
  const uint32_t head = std::min(kFadeBytes, len);
  // For a hit of kFadeBytes + 200 bytes tail is 200, below head: the middle is skipped and the
  // second ramp starts at head, so no word is mixed twice.
  const uint32_t tail = len - std::min(kFadeBytes, len);
  // The ramps' words, weighted first, through the same mix as the rest.
  auto mixRamped = [&](uint32_t from, uint32_t to) {
    for (uint32_t at = from; at < to; at += 2) {
      const int16_t word = rampedWord(src, at, len, edges);
      mixAudio(dst + at, reinterpret_cast<const uint8_t*>(&word), 2, volume);
    }
  };
  mixRamped(0, head);
  if (tail > head) mixAudio(dst + head, src + head, tail - head, volume);
  mixRamped(std::max(head, tail), len);
}

void fadeSeam(uint8_t* measure, uint32_t measureBytes, uint32_t seam) {
  for (uint32_t k = 0; k < kHitFadeFrames; ++k) {
    const int32_t weight = hitFadeWeight(k);
    for (uint32_t word = 0; word < kBytesPerFrame; word += 2) {
      for (const int64_t at : {int64_t{seam} + k * kBytesPerFrame + word,
                               int64_t{seam} - (k + 1) * kBytesPerFrame + word}) {
        // Signed positions let a seam at 0 or at measureBytes ramp only the side that lies inside.
        if (at < 0 || at + 2 > measureBytes) continue;
        const auto faded = static_cast<int16_t>(wordAt(measure, at) * weight / kOne);
        std::memcpy(measure + at, &faded, sizeof faded);
      }
    }
  }
}

}  // namespace quorvane
