#include "audio/mix_audio.h"

#include <SDL.h>

namespace quorvane {

void mixAudio(uint8_t* dst, const uint8_t* src, uint32_t len, int volume) {
  SDL_MixAudio(dst, src, len, volume);
}

}  // namespace quorvane
