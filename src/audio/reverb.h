#pragma once
#include <cstdint>

namespace quorvane {

// Four-pass cross-channel echo in place over `size` bytes of stereo words.
// Returns how many accumulated words wrapped around the 16-bit range.
uint32_t reverb(uint16_t* samples, uint32_t size);

}  // namespace quorvane
