#pragma once
#include <array>
#include <cstdint>

namespace quorvane {

// A look-ahead limiter for the clean mode's final mix: a fixed gain, then a
// gain curve that keeps the 4x oversampled peak of the output under the
// ceiling. It reads wide (unclipped) stereo sums and writes 16-bit frames
// kLatencyFrames later. Nothing depends on where a run began once the gain
// has released: the release is linear and ends exactly at unity, and every
// other part looks at a fixed window, so two runs that meet the same input
// produce the same frames at most kMemoryFrames after they met it. Gains are
// fixed-point so that no rounding history carries over. No allocation after
// construction: the first edition runs this on the sound thread.
class TruePeakLimiter {
 public:
  static constexpr int kLookAheadFrames = 96;  // about 2 ms: the attack
  static constexpr int kHalfTaps = 8;          // the interpolator sees 8 frames each side
  static constexpr int kLatencyFrames = kLookAheadFrames + kHalfTaps;
  static constexpr int32_t kUnity = 1 << 24;
  static constexpr int32_t kReleaseStep = kUnity / 22050;  // silence to unity in 0.5 s
  static constexpr int kMemoryFrames = 22050 + 2 * kLatencyFrames;

  struct Stats {
    uint64_t frames = 0;
    uint64_t over1dB = 0;  // frames whose gain is below -1 dB
    uint64_t over3dB = 0;
    uint64_t active = 0;  // frames whose gain is below unity
  };

  // gain: the fixed gain before the ceiling; ceiling: the largest allowed
  // oversampled peak as a fraction of full scale.
  TruePeakLimiter(double gain, double ceiling);

  // Takes `frames` interleaved stereo frames (null: silence) and writes as
  // many little-endian 16-bit frames to `out`, each the input frame
  // kLatencyFrames earlier. When `reduction` is given, it receives one byte
  // a frame written: its gain reduction in tenths of a dB rounded up (so 0
  // only at unity), at most 255.
  void process(const int32_t* in, uint8_t* out, uint32_t frames, uint8_t* reduction = nullptr);

  const Stats& stats() const { return stats_; }
  double gain() const { return gain_; }

 private:
  static constexpr int kRing = 256;  // frames; a power of two above everything kept
  static constexpr int kPhases = 3;  // the points between two frames
  static constexpr int kTaps = 2 * kHalfTaps;
  // Frames taken in before their peaks are read, so that the peaks of a
  // block are found side by side; the ring still holds what the block's
  // first frame reads behind it.
  static constexpr int kBlockFrames = 32;

  // The oversampled peaks of the `count` frames from `first`, whose
  // interpolation windows the ring holds.
  void truePeaks(int64_t first, int count, double* peaks) const;

  double gain_;
  double ceiling_;  // in sample units
  std::array<std::array<float, kTaps>, kPhases> taps_{};
  std::array<float, 2 * kRing> scaled_{};   // the input times the fixed gain
  std::array<int32_t, 2 * kRing> input_{};  // the input as it came
  std::array<int32_t, kRing> release_{};    // the released gain of each frame
  std::array<int64_t, kRing> minIndex_{};   // a rising run of needed gains
  std::array<int32_t, kRing> minValue_{};
  int minHead_ = 0;
  int minTail_ = 0;
  int64_t releaseSum_ = int64_t{kUnity} * kLookAheadFrames;
  int32_t lastRelease_ = kUnity;
  int64_t next_ = 0;  // index of the next input frame
  Stats stats_;
};

}  // namespace quorvane
