#pragma once
#include <cstdint>

namespace quorvane {

class Engine;

// The device callback of the current edition: copies the prepared half of the
// play buffer to the device and advances the song position at measure ends.
void fillStream(Engine& engine, uint8_t* stream, int len);

}  // namespace quorvane
