#pragma once
#include <cstdint>
#include <vector>

#include "common/stereo_audio.h"
#include "music/score.h"

namespace quorvane::data {

// Plays each part's loop once through FluidSynth (with the tail that rings
// on after it) and lays the loop end to end, `passes.size()` times, bringing
// in the parts whose bit is set in each pass. The tails carry over into the
// next pass, so the joins are seamless.
StereoMix arrangeLoops(const std::vector<Part>& parts, int64_t loopFrames,
                       const std::vector<uint32_t>& passes);

}  // namespace quorvane::data
