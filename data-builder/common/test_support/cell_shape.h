#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorvane::data {

// Seconds from the loudest 5 ms of a mono sound until its 5 ms RMS has
// fallen `dropDb` under that for good.
double fallSeconds(const std::vector<double>& mono, double dropDb);

// Pitch (Hz) of the tail of a sine-like sound: the median period of the last
// ten cycles before it falls 30 dB under its peak.
double tailPitchHz(const std::vector<double>& mono);

// One channel pair of interleaved stereo, from `firstFrame` for `frames`
// frames, as the mean of the two channels.
std::vector<double> monoFrames(const std::vector<int16_t>& samples, size_t firstFrame,
                               size_t frames);

}  // namespace quorvane::data
