#include "sequencer/step_sequencer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "audio/mix_audio.h"
#include "score/audio_format.h"
#include "score/step_grid.h"
#include "sequencer/hit_fade.h"
#include "sequencer/sequencer_context.h"

namespace quorvane {
namespace {

constexpr int kLengthTableSize = 16;
// Every layer must be able to read two whole measures from its offset; with
// three measures of material the offset always settles.
constexpr uint32_t kLeadBytes = 2 * kMeasureBytes;
constexpr uint32_t kSettlingMaterialBytes = 3 * kMeasureBytes;
constexpr uint32_t kAdvanceUnit = kMeasureBytes / 2;  // stepAdvance counts half measures
constexpr uint32_t kFirstEchoDelay = 88200;           // half a second later, half as loud
constexpr uint32_t kSecondEchoDelay = 264600;         // a second and a half, a quarter
constexpr uint32_t kQuarterBytes = kMeasureBytes / 4;
constexpr uint32_t kHalfBytes = kMeasureBytes / 2;

using LengthTable = std::array<uint32_t, kLengthTableSize>;

struct Hits {
  const uint8_t* sample;
  uint32_t sampleLen;
  uint32_t stepMask;
  uint32_t offset;  // already normalised
  uint32_t stepLen;
  uint32_t stepAdvance;
  bool echo;
  int volume;
  bool randomLen;
};

bool stepPlays(uint32_t mask, int s) {
  return ((mask >> s) & 1u) != 0;
}

void writeRow(char* row, int slot, uint32_t mask) {
  int at = std::snprintf(row, kPatternRowBytes, "%.2d:SAMPLE ", slot);
  for (int s = 0; s < kStepsPerMeasure; ++s) row[at++] = stepPlays(mask, s) ? '*' : '-';
  row[at] = '\0';
}

// The edges of a hit laid at byte `at` of its measure where it cuts into
// sounding material: the step its first and last frames make, at its volume.
void noteHitEdges(std::vector<Edge>& edges, uint32_t at, const uint8_t* hit, uint32_t len,
                  int volume, HitEdges cuts, bool echo, bool fade) {
  if (len < kBytesPerFrame) return;
  const uint32_t ramp = fade ? kEdgeFadeFrames : 0;
  const uint32_t last = (len & ~(kBytesPerFrame - 1)) - kBytesPerFrame;
  if (cuts.in) {
    edges.push_back({at, echo ? EdgeKind::kEchoStart : EdgeKind::kHitStart,
                     frameSize(hit, 0) * std::abs(volume) / kFullVolume, ramp});
  }
  if (cuts.out) {
    edges.push_back({at + last + kBytesPerFrame, echo ? EdgeKind::kEchoEnd : EdgeKind::kHitEnd,
                     frameSize(hit, last) * std::abs(volume) / kFullVolume, ramp});
  }
}

void renderHits(uint8_t* measure, const Hits& h, const LengthTable& lengths, bool fade,
                std::vector<Edge>* edges) {
  // A hit, or an echo copy of its first `len` bytes; in the clean mode its
  // ends are ramped where they cut into sounding material.
  auto lay = [&](uint8_t* to, uint64_t from, uint32_t len, int volume, bool echo) {
    const HitEdges cuts =
        fade || edges != nullptr ? soundingEdges(h.sample, h.sampleLen, from, len) : HitEdges{};
    if (fade) {
      mixFadedHit(to, h.sample + from, len, volume, cuts);
    } else {
      mixAudio(to, h.sample + from, len, volume);
    }
    if (edges != nullptr) {
      noteHitEdges(*edges, static_cast<uint32_t>(to - measure), h.sample + from, len, volume, cuts,
                   echo, fade);
    }
  };
  for (int s = 0; s < kStepsPerMeasure; ++s) {
    if (!stepPlays(h.stepMask, s)) continue;
    const uint32_t start = stepStart(s);
    uint32_t len = h.randomLen ? lengths[s % kLengthTableSize] : h.stepLen;
    len = std::min(len, kMeasureBytes - start);
    // Read position in 64 bits: no advance can wrap around and read outside
    // the material.
    const uint64_t from = uint64_t{h.offset} + uint64_t{h.stepAdvance} * uint64_t(s) * kAdvanceUnit;
    if (from + len >= h.sampleLen) continue;
    lay(measure + start, from, len, h.volume, false);
    if (!h.echo) continue;
    if (start + kFirstEchoDelay < kMeasureBytes) {
      const uint32_t copy = std::min(len, kMeasureBytes - kFirstEchoDelay - start);
      lay(measure + start + kFirstEchoDelay, from, copy, h.volume / 2, true);
    }
    if (start + kSecondEchoDelay < kMeasureBytes) {
      const uint32_t copy = std::min(len, kMeasureBytes - kSecondEchoDelay - start);
      lay(measure + start + kSecondEchoDelay, from, copy, h.volume / 4, true);
    }
  }
}

void applyFill(uint8_t* measure, int repeatMode) {
  switch (repeatMode) {
    case kFirstQuarterFourTimes:
      for (uint32_t to = kQuarterBytes; to < kMeasureBytes; to += kQuarterBytes) {
        std::memcpy(measure + to, measure, kQuarterBytes);
      }
      break;
    case kSecondHalfTwice:
      std::memcpy(measure, measure + kHalfBytes, kHalfBytes);
      break;
    case kFirstQuarterThreeTimes:
      std::memcpy(measure + kQuarterBytes, measure, kQuarterBytes);
      std::memcpy(measure + 2 * kQuarterBytes, measure, kQuarterBytes);
      break;
    default:
      break;
  }
}

// Where a fill's copies meet other material: the starts of the copied
// quarters, or the middle where the copied half meets its original; and the
// ends of the measure where a copy cuts into sound: the last quarter copied
// stops where the first one went on, the first half copied starts where the
// second one came in.
std::vector<uint32_t> fillSeams(int repeatMode) {
  switch (repeatMode) {
    case kFirstQuarterFourTimes:
      return {kQuarterBytes, 2 * kQuarterBytes, 3 * kQuarterBytes, kMeasureBytes};
    case kFirstQuarterThreeTimes:
      return {kQuarterBytes, 2 * kQuarterBytes, 3 * kQuarterBytes};
    case kSecondHalfTwice:
      return {0, kHalfBytes};
    default:
      return {};
  }
}

// The layer's edges after a fill: those inside the copied part repeat with
// it, those in the parts it covered are gone, and each seam is one more, the
// step between the frames on either side (silence beyond the measure).
void noteFill(std::vector<Edge>& edges, const uint8_t* measure, int repeatMode, bool fade) {
  if (repeatMode != kFirstQuarterFourTimes && repeatMode != kSecondHalfTwice &&
      repeatMode != kFirstQuarterThreeTimes) {
    return;
  }
  const uint32_t source = repeatMode == kSecondHalfTwice ? kHalfBytes : 0;
  const uint32_t len = repeatMode == kSecondHalfTwice ? kHalfBytes : kQuarterBytes;
  std::vector<uint32_t> copies{0, kQuarterBytes, 2 * kQuarterBytes};
  if (repeatMode == kFirstQuarterFourTimes) copies.push_back(3 * kQuarterBytes);
  if (repeatMode == kSecondHalfTwice) copies = {0, kHalfBytes};
  const uint32_t covered = copies.back() + len;  // the fill rewrote [0, covered)
  std::vector<Edge> filled;
  for (const Edge& e : edges) {
    if (e.at >= covered) filled.push_back(e);
    if (e.at < source || e.at >= source + len) continue;
    for (const uint32_t to : copies)
      filled.push_back({e.at - source + to, e.kind, e.step, e.rampFrames});
  }
  const uint32_t ramp = fade ? kEdgeFadeFrames : 0;
  for (const uint32_t seam : fillSeams(repeatMode)) {
    int32_t step = 0;
    if (seam == 0) {
      step = frameSize(measure, 0);
    } else if (seam == kMeasureBytes) {
      step = frameSize(measure, kMeasureBytes - kBytesPerFrame);
    } else {
      for (uint32_t c = 0; c < kBytesPerFrame; c += 2) {
        int16_t before, after;
        std::memcpy(&before, measure + seam - kBytesPerFrame + c, sizeof before);
        std::memcpy(&after, measure + seam + c, sizeof after);
        step = std::max(step, std::abs(int32_t{after} - before));
      }
    }
    filled.push_back({seam, EdgeKind::kFillSeam, step, ramp});
  }
  edges = std::move(filled);
}

}  // namespace

uint32_t normaliseOffset(uint32_t sampleOffset, uint32_t materialLen) {
  while (uint64_t{sampleOffset} + kLeadBytes > materialLen) {
    sampleOffset %= materialLen;
    if (sampleOffset > kMeasureBytes) sampleOffset -= kMeasureBytes;
  }
  return sampleOffset;
}

namespace {

// One rendering of the layer's hits and fill into a fresh measure, ramped or
// not; null when no memory is to be had.
uint8_t* renderLayer(const Hits& hits, const LengthTable& lengths, int repeatMode, bool fade,
                     EdgeLog* edgeLog) {
  auto* measure = static_cast<uint8_t*>(std::calloc(kMeasureBytes, 1));
  if (measure == nullptr) return nullptr;
  std::vector<Edge> edges;
  renderHits(measure, hits, lengths, fade, edgeLog != nullptr ? &edges : nullptr);
  applyFill(measure, repeatMode);
  if (edgeLog != nullptr) {
    noteFill(edges, measure, repeatMode, fade);
    edgeLog->describe(measure, std::move(edges));
  }
  if (fade) {
    for (const uint32_t seam : fillSeams(repeatMode)) fadeSeam(measure, kMeasureBytes, seam);
  }
  return measure;
}

}  // namespace

LayerMeasure renderSequence(const SequencerContext& context, const SequenceRequest& request) {
  const SequenceRequest& r = request;
  LengthTable lengths;
  for (uint32_t& len : lengths)
    len = static_cast<uint32_t>(context.rng.next()) + kShortestRandomHit;

  if (context.tracedSlots != nullptr && r.slot != kScratchSlot)
    context.tracedSlots->push_back(r.slot);
  writeRow(context.slots.patternDisplay[r.slot], r.slot, r.stepMask);

  // Too little material, or no memory for the measure: the slot stays empty,
  // which costs the mixdown nothing.
  const uint32_t materialLen = r.sampleLen / context.materialDivisor;
  const bool usable = r.sample != nullptr && r.sampleLen >= context.minimumMaterialBytes &&
                      materialLen >= kSettlingMaterialBytes;
  if (!usable) return {};
  const Hits hits{.sample = r.sample,
                  .sampleLen = r.sampleLen,
                  .stepMask = r.stepMask,
                  .offset = normaliseOffset(r.sampleOffset, materialLen),
                  .stepLen = r.stepLen,
                  .stepAdvance = r.stepAdvance,
                  .echo = r.echo,
                  .volume = r.volume,
                  .randomLen = r.randomLen};
  LayerMeasure measure;
  measure.heard = renderLayer(hits, lengths, r.repeatMode, context.fadeHits, context.edges);
  if (measure.heard != nullptr && context.alsoRamped) {
    measure.ramped = renderLayer(hits, lengths, r.repeatMode, true, nullptr);
    // Both or neither: the two sounds play the same layers.
    if (measure.ramped == nullptr) {
      std::free(measure.heard);
      measure.heard = nullptr;
    }
  }
  return measure;
}

void installMeasure(const SequencerContext& context, int slot, LayerMeasure measure, int mixLevel) {
  // Published whole under the audio lock, so a mixdown on the audio thread
  // never meets a half-rendered measure. The old measure is unreachable
  // afterwards and is freed outside the lock.
  LoopSlot& target = context.slots.sounds[slot];
  // Learnt once here, not at every mixdown that repeats the measure.
  const uint32_t sounding = measure.heard != nullptr ? soundingChunks(measure.heard) : 0;
  const uint32_t rampedSounding = measure.ramped != nullptr ? soundingChunks(measure.ramped) : 0;
  LayerMeasure old;
  {
    AudioLock lock(context.lock);
    old.heard = std::exchange(target.buffer, measure.heard);
    old.ramped = std::exchange(target.rampedBuffer, measure.ramped);
    target.soundingChunks = sounding;
    target.rampedChunks = rampedSounding;
    target.position = 0;
    target.mixLevel = mixLevel;
    target.ready = 1;
  }
  std::free(old.heard);
  std::free(old.ramped);
}

void BuildSequence(const SequencerContext& context, const SequenceRequest& request) {
  installMeasure(context, request.slot, renderSequence(context, request), request.mixLevel);
}

void releaseSlot(const SequencerContext& context, int slot) {
  LayerMeasure old;
  {
    AudioLock lock(context.lock);
    old.heard = std::exchange(context.slots.sounds[slot].buffer, nullptr);
    old.ramped = std::exchange(context.slots.sounds[slot].rampedBuffer, nullptr);
  }
  std::free(old.heard);
  std::free(old.ramped);
}

}  // namespace quorvane
