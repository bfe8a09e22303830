/*
 * Follows each edge from the layer that makes it to the output frame where it is heard.
 * Descriptions are kept by the address of the measure's buffer, staged with their mixed size for
 * one half of the play buffer, then reported through the sink as those bytes go out. For a half,
 * stage must run before stageMix, since it clears the list that stageMix adds to and sorts. Frames
 * are counted through silence too, so positions stay in step with the output.
 */
#include "audio/edge_log.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "score/audio_format.h"

namespace quorvane {
namespace {

constexpr int kFullLevel = 128;
constexpr int kLevelStep = 2;  // as the mixdown raises a fading slot

int16_t wordAt(const uint8_t* bytes, uint64_t at) {
  int16_t word;
  std::memcpy(&word, bytes + at, sizeof word);
  return word;
}

}  // namespace

int32_t frameSize(const uint8_t* bytes, uint64_t at) {
  // In 32 bits even -32768 has a size, 32768.
  return std::max(std::abs(int32_t{wordAt(bytes, at)}), std::abs(int32_t{wordAt(bytes, at + 2)}));
}

const char* edgeKindName(EdgeKind kind) {
  switch (kind) {
    case EdgeKind::kHitStart:
      return "hit-start";
    case EdgeKind::kHitEnd:
      return "hit-end";
    case EdgeKind::kEchoStart:
      return "echo-start";
    case EdgeKind::kEchoEnd:
      return "echo-end";
    case EdgeKind::kFillSeam:
      return "fill-seam";
    case EdgeKind::kBreakSeam:
      return "break-seam";
    case EdgeKind::kGainStep:
      return "gain-step";
    case EdgeKind::kReverbReset:
      return "reverb-reset";
  }
  return "?";
}

EdgeLog::EdgeLog(std::function<void(const HeardEdge&)> sink, uint32_t latencyFrames, double gain)
    : sink_(std::move(sink)), latencyFrames_(latencyFrames), gain_(gain) {}

void EdgeLog::describe(const uint8_t* measure, std::vector<Edge> edges) {
  if (measure != nullptr) layers_[measure] = std::move(edges);
}

// `into` has to be described first, as describe would replace what is added here; `from` is
// forgotten afterwards. At level 64 a step of 1000 becomes 500.
void EdgeLog::mixInto(const uint8_t* into, const uint8_t* from, int level) {
  const auto found = layers_.find(from);
  if (found == layers_.end() || into == nullptr) return;
  std::vector<Edge>& edges = layers_[into];
  for (Edge edge : found->second) {
    edge.step = edge.step * level / kFullLevel;
    edges.push_back(edge);
  }
  layers_.erase(from);
}

void EdgeLog::stage(uint32_t bufferAt, const LoopSlots& slots) {
  std::vector<Staged>& staged = staged_[bufferAt / kMeasureBytes];
  staged.clear();
  std::unordered_map<const uint8_t*, std::vector<Edge>> live;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const LoopSlot& s = slots.sounds[slot];
    if (s.buffer == nullptr) continue;
    // The level of each chunk, raised before it as the mixdown raises it.
    std::array<int32_t, kChunksPerMeasure> levels{};
    // Raised on a copy, as the slots themselves stay untouched here: from 124 the chunks get 126,
    // 128, 128.
    int32_t level = s.mixLevel;
    for (int j = 0; j < kChunksPerMeasure; ++j) {
      if (level < kFullLevel) {
        // A rise of 2/128 at a frame of size 6400 is a step of 100; below size 64 it comes to 0
        // and is left out.
        const int32_t step =
            frameSize(s.buffer, kChunkBytes * static_cast<uint32_t>(j)) * kLevelStep / kFullLevel;
        if (step != 0) {
          staged.push_back({bufferAt + kChunkBytes * static_cast<uint32_t>(j),
                            slot,
                            {0, EdgeKind::kGainStep, step, 0}});
        }
        level += kLevelStep;
      }
      levels[j] = level;
    }
    const auto found = layers_.find(s.buffer);
    if (found == layers_.end()) continue;
    for (Edge edge : found->second) {
      // The clamp gives an edge at the measure's very end the last chunk's level.
      const uint32_t chunk = std::min<uint32_t>(edge.at / kChunkBytes, kChunksPerMeasure - 1);
      edge.step = edge.step * levels[chunk] / kFullLevel;
      if (edge.step != 0) staged.push_back({bufferAt + edge.at, slot, edge});
    }
    // Copied, not moved, as a later slot may hold the same buffer.
    live.insert(*found);
  }
  layers_ = std::move(live);  // measures no slot holds any more are gone
}

void EdgeLog::stageMix(uint32_t bufferAt, const std::vector<Edge>& mixEdges) {
  std::vector<Staged>& staged = staged_[bufferAt / kMeasureBytes];
  for (const Edge& edge : mixEdges) {
    if (edge.step != 0) staged.push_back({bufferAt + edge.at, -1, edge});
  }
  // Stable, so edges at one byte keep their slot order, with the mixdown's own last.
  std::stable_sort(staged.begin(), staged.end(),
                   [](const Staged& a, const Staged& b) { return a.bufferAt < b.bufferAt; });
}

void EdgeLog::handOut(int64_t bufferAt, uint32_t bytes) {
  if (bufferAt >= 0) {
    const auto from = static_cast<uint32_t>(bufferAt);
    // Only one half's list is searched, so a call must not run past the end of its half.
    for (const Staged& s : staged_[from / kMeasureBytes]) {
      if (s.bufferAt < from || s.bufferAt >= from + bytes) continue;
      // In a call from byte 1000, an edge at byte 1400 is 100 frames in.
      sink_({.frame = frames_ + (s.bufferAt - from) / kBytesPerFrame + latencyFrames_,
             .kind = s.edge.kind,
             .layer = s.layer,
             .step = s.edge.step * gain_,
             .rampFrames = s.edge.rampFrames});
    }
  }
  frames_ += bytes / kBytesPerFrame;
}

}  // namespace quorvane
