#pragma once
#include <cstdint>

namespace quorvane {

class Engine;

// The first edition's steps of the per-measure work, for its Edition.

// Section start: loads the samples of section m / 32 on the main thread,
// before anything of the measure is built.
void loadSectionInLine(Engine& engine, uint32_t m);

}  // namespace quorvane
