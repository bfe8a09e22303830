#include "sequencer/hit_fade.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "audio/mix_audio.h"
#include "score/audio_format.h"

namespace quorvane {
namespace {

constexpr uint32_t kFadeBytes = kEdgeFadeFrames * kBytesPerFrame;
constexpr int32_t kOne = kEdgeFadeOne;
constexpr int kAudibleWord = 16;  // -66 dBFS

int16_t wordAt(const uint8_t* bytes, uint64_t at) {
  int16_t word;
  std::memcpy(&word, bytes + at, sizeof word);
  return word;
}

// The word at byte `at` of a hit of `len` bytes, weighted by the ramps at
// the ends that have one.
int16_t rampedWord(const uint8_t* src, uint32_t at, uint32_t len, HitEdges edges) {
  const uint32_t fromStart = at / kBytesPerFrame;
  const uint32_t fromEnd = (len - at - 1) / kBytesPerFrame;
  const int32_t weight =
      std::min(edges.in && fromStart < kEdgeFadeFrames ? edgeFadeWeight(fromStart) : kOne,
               edges.out && fromEnd < kEdgeFadeFrames ? edgeFadeWeight(fromEnd) : kOne);
  return static_cast<int16_t>(wordAt(src, at) * weight / kOne);
}

bool sounds(const uint8_t* material, uint64_t from, uint64_t to) {
  for (uint64_t at = from; at + 1 < to; at += 2) {
    if (std::abs(wordAt(material, at)) > kAudibleWord) return true;
  }
  return false;
}

}  // namespace

HitEdges soundingEdges(const uint8_t* material, uint64_t materialLen, uint64_t from, uint32_t len) {
  const uint64_t end = std::min(from + len, materialLen);
  return {.in = sounds(material, from - std::min<uint64_t>(from, kFadeBytes), from),
          .out = sounds(material, end, std::min(end + kFadeBytes, materialLen))};
}

void mixFadedHit(uint8_t* dst, const uint8_t* src, uint32_t len, int volume, HitEdges edges) {
  len &= ~1u;  // a trailing odd byte is left alone, as mixAudio leaves it
  const uint32_t head = std::min(kFadeBytes, len);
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

}  // namespace quorvane
