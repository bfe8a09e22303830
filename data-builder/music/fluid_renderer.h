#pragma once
#include <cstddef>

#include "common/stereo_audio.h"
#include "music/score.h"

namespace quorvane::data {

// Renders `part` alone through FluidSynth with the General MIDI sound font,
// dry (no reverb, no chorus), `frames` long: the same bytes on every run and
// whatever was rendered before. Throws std::runtime_error when
// the sound font cannot be loaded.
StereoMix renderPart(const Part& part, size_t frames);

}  // namespace quorvane::data
