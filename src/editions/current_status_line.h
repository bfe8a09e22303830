#pragma once
#include <cstdint>

namespace quorvane {

class Engine;

// The current edition's status for every prepared measure: the pi position
// last asked for and the digits in use, flipped.
void drawStatusLine(Engine& engine, uint32_t m);

}  // namespace quorvane
