#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "score/audio_format.h"

namespace quorvane::data {

// The program's step is a sixteenth at 120 BPM; a bar is four beats of four
// sixteenths, so a measure of the program holds two bars.
inline constexpr int kFramesPerBeat = 4 * kStepBytes / kBytesPerFrame;
inline constexpr int kFramesPerBar = 4 * kFramesPerBeat;

// Interleaved signed 16-bit stereo at kSampleRate, the program's only format.
struct StereoAudio {
  std::vector<int16_t> samples;  // left, right, left, right, ...

  static StereoAudio silence(size_t frames) { return {std::vector<int16_t>(frames * 2, 0)}; }
  size_t bytes() const { return samples.size() * sizeof(int16_t); }
};

// Floating-point working buffer; converted to 16 bits once at the end.
struct StereoMix {
  std::vector<float> left;
  std::vector<float> right;

  explicit StereoMix(size_t frames) : left(frames, 0.0f), right(frames, 0.0f) {}
  size_t frames() const { return left.size(); }
};

// Rounds to 16 bits with 1.0 as full scale (levels already set).
StereoAudio toPcmAtFullScale(const StereoMix& mix);

}  // namespace quorvane::data
