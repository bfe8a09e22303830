#pragma once
#include <cstdint>

#include "platform/simd_level.h"

namespace quorvane {

// Adds src scaled by volume/128 to dst with clipping, byte for byte as
// SDL_MixAudio does it in the program's audio format (see mix_kernels.h for
// the exact arithmetic); a trailing odd byte of len is left alone. Every mix
// of the program goes through here, on the widest instruction set this
// processor runs.
// Any thread.
void mixAudio(uint8_t* dst, const uint8_t* src, uint32_t len, int volume);

// The same on a given instruction set, which must be supported here.
// Any thread.
void mixAudio(SimdLevel level, uint8_t* dst, const uint8_t* src, uint32_t len, int volume);

}  // namespace quorvane
