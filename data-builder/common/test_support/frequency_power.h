#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "score/audio_format.h"

namespace quorvane::data {

inline constexpr double kAnalysisRate = kSampleRate;

// Power spectrum (bins 0 to size/2 - 1, bin k at k * kSampleRate / size Hz) of
// `size` frames of interleaved stereo from `firstFrame`, channels summed,
// Hann window. `size` is a power of two.
std::vector<double> powerSpectrum(const std::vector<int16_t>& samples, size_t firstFrame,
                                  size_t size);

// Share of the power between `lowHz` and `highHz`.
double bandShare(const std::vector<double>& power, size_t size, double lowHz, double highHz);

}  // namespace quorvane::data
