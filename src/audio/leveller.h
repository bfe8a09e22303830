#pragma once
#include <array>
#include <cstdint>

namespace quorvane {

// The gain a leveller gives one measure: from the gain the measure before
// ended on to its own, over a raised-cosine ramp at the measure's start.
struct LevelCurve {
  double from = 1.0;
  double to = 1.0;
  uint32_t rampFrames = 0;

  // The gain of frame `f` of the measure.
  double at(uint32_t f) const;
};

// The clean mode's leveller, before the limiter: it brings stretches far
// above the song's usual loudness down and leaves the rest, quiet breaks
// included, as they are. It works a measure at a time on the wide mix, once
// the measure is mixed and before a frame of it plays, so it looks ahead
// only into what is mixed already. Its gain for a measure comes from the
// loudness of that measure and the kMemoryMeasures - 1 before it, and the
// measure ramps to it from the gain of the one before, so the frames of a
// measure depend on the loudness of the last kMemoryMeasures + 1 measures
// and on nothing earlier: two runs that mix the same measures level them
// alike from then on. No allocation: the first edition mixes on the sound
// thread.
class Leveller {
 public:
  static constexpr int kMemoryMeasures = 3;
  // Loudness (K-weighted, of the output at the broadcast gain) over which a
  // stretch is brought down, and how much: above it, each dB more comes out
  // as 1/kRatio dB.
  static constexpr double kThresholdLufs = -16.0;
  static constexpr double kRatio = 4.0;
  // The gain falls over half a second and rises again over two.
  static constexpr uint32_t kFallFrames = 22050;
  static constexpr uint32_t kRiseFrames = 88200;

  explicit Leveller(double broadcastGain) : broadcastGain_(broadcastGain) {}

  // Levels one measure of `frames` interleaved stereo wide samples in place
  // and returns the curve it applied.
  LevelCurve level(int32_t* measure, uint32_t frames);

 private:
  double loudness(const int32_t* measure, uint32_t frames) const;

  double broadcastGain_;
  std::array<double, kMemoryMeasures> power_{};  // K-weighted mean square, newest last
  int known_ = 0;                                // measures measured so far, up to the memory
  double gain_ = 1.0;                            // the last measure's gain
};

}  // namespace quorvane
