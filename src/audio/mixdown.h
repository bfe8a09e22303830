#pragma once
#include <cstdint>

namespace quorvane {

class Engine;

// Mixes every live slot into the half of the play buffer that plays next,
// with the fade-in, a break variation when one is due, and the reverb.
void remixLoops(Engine& engine);

}  // namespace quorvane
