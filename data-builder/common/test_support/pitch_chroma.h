#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace quorvane::data {

// Energy per pitch class (0 = C) of interleaved stereo material at kSampleRate,
// from its spectrum between 100 Hz and 2 kHz, normalised to sum 1.
std::array<double, 12> pitchChroma(const std::vector<int16_t>& samples);

// Root (pitch class) of the minor pentatonic scale whose five notes hold the
// largest share of `chroma`; the major pentatonic on root + 3 is the same set.
int bestPentatonicRoot(const std::array<double, 12>& chroma);

// Share of `chroma` inside the minor pentatonic scale on `root`.
double pentatonicShare(const std::array<double, 12>& chroma, int root);

}  // namespace quorvane::data
