/*
 * Builds a long mix by rendering each needed part once and adding that rendering at the start of
 * every pass that uses it.
 */
#include "music/arrangement.h"

#include "music/fluid_renderer.h"

namespace quorvane::data {
namespace {

constexpr int64_t kTailFrames = 4 * kSampleRate;  // releases of pads and pianos

}  // namespace

StereoMix arrangeLoops(const std::vector<Part>& parts, int64_t loopFrames,
                       const std::vector<uint32_t>& passes) {
  const size_t total = static_cast<size_t>(loopFrames) * passes.size();
  StereoMix out(total);
  for (size_t p = 0; p < parts.size(); ++p) {
    bool used = false;
    // Bit p of a pass stands for parts[p]: a pass of 5 plays parts 0 and 2. A 32-bit mask can
    // address 32 parts at most.
    for (uint32_t pass : passes) used = used || (pass >> p & 1u);
    if (!used) continue;
    const StereoMix loop = renderPart(parts[p], static_cast<size_t>(loopFrames + kTailFrames));
    for (size_t pass = 0; pass < passes.size(); ++pass) {
      if (!(passes[pass] >> p & 1u)) continue;
      const size_t at = pass * static_cast<size_t>(loopFrames);
      // The last pass has nowhere to ring on, so its tail is cut at the end.
      for (size_t i = 0; i < loop.frames() && at + i < total; ++i) {
        out.left[at + i] += loop.left[i];
        out.right[at + i] += loop.right[i];
      }
    }
  }
  return out;
}

}  // namespace quorvane::data
