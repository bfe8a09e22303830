#pragma once
#include <cstdint>

namespace quorvane {

// Adds src scaled by volume/128 to dst with clipping, through SDL_MixAudio in
// the program's audio format. Every mix of the program goes through here.
void mixAudio(uint8_t* dst, const uint8_t* src, uint32_t len, int volume);

}  // namespace quorvane
