#pragma once
#include <SDL.h>

namespace quorvane {

// Whether the sound device granted the one format the music is made in. The
// callback copies our bytes unconverted, so any other format would be noise.
bool formatIsUsable(const SDL_AudioSpec& granted);

}  // namespace quorvane
