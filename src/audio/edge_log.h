#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "audio/loop_slot.h"

namespace quorvane {

// What makes an edge: a hit or an echo copy starting or ending inside
// sounding material, a fill's or a break variation's seam, a slot's fade-in
// level rising by a step, the reverb forgetting its echoes.
enum class EdgeKind : uint8_t {
  kHitStart,
  kHitEnd,
  kEchoStart,
  kEchoEnd,
  kFillSeam,
  kBreakSeam,
  kGainStep,
  kReverbReset,
};
const char* edgeKindName(EdgeKind kind);

// The larger of the two words of the frame at byte `at`, in size: the step
// an edge makes there against silence.
int32_t frameSize(const uint8_t* bytes, uint64_t at);

// One edge in a measure: where (a byte of the 16-bit mix), what, the step it
// makes if cut (the larger of the two channels' jumps, in sample units) and
// the ramp that takes it instead (0 frames: a hard cut).
struct Edge {
  uint32_t at;
  EdgeKind kind;
  int32_t step;
  uint32_t rampFrames;
};

// An edge as heard: the output frame, the layer (slot) or -1 for the
// mixdown's own, the step in output sample units and the ramp.
struct HeardEdge {
  uint64_t frame;
  EdgeKind kind;
  int layer;
  double step;
  uint32_t rampFrames;
};

// For measuring only: every edge the sequencer and the mixdown make, handed
// to `sink` in the order the frames are played. The sequencer describes
// each layer's measure as it renders it; the mixdown gathers the edges of
// every layer it mixes, at the layer's level, and its own into the half of
// the play buffer it fills; the device hands them out with the bytes.
// Nothing here touches a sample. It allocates, so it is for offline renders,
// where the song's threads are one.
class EdgeLog {
 public:
  // latencyFrames: how much later the output plays a byte of the play
  // buffer; gain: the output's scale of a mix sample.
  EdgeLog(std::function<void(const HeardEdge&)> sink, uint32_t latencyFrames, double gain);

  // The edges of a layer's measure buffer, replacing any described for it.
  void describe(const uint8_t* measure, std::vector<Edge> edges);
  // The edges of `from` mixed into `into` at `level`/128, as the ghost
  // pattern is mixed into its voice.
  void mixInto(const uint8_t* into, const uint8_t* from, int level);

  // The mixdown of the measure in the play buffer's bytes from `bufferAt`,
  // called before it raises the slots' levels: the live layers' edges at the
  // level each chunk mixes them, and a gain step wherever a level rises under
  // sound. Then the mixdown's own edges.
  void stage(uint32_t bufferAt, const LoopSlots& slots);
  void stageMix(uint32_t bufferAt, const std::vector<Edge>& mixEdges);

  // The device hands out `bytes` from byte `bufferAt` of the play buffer, or
  // silence when bufferAt is negative.
  void handOut(int64_t bufferAt, uint32_t bytes);

 private:
  struct Staged {
    uint32_t bufferAt;
    int layer;
    Edge edge;
  };
  std::function<void(const HeardEdge&)> sink_;
  uint32_t latencyFrames_;
  double gain_;
  std::unordered_map<const uint8_t*, std::vector<Edge>> layers_;
  std::array<std::vector<Staged>, 2> staged_;  // a measure a half, sorted by bufferAt
  uint64_t frames_ = 0;                        // frames handed out so far
};

}  // namespace quorvane
