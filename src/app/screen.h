#pragma once
#include <SDL.h>

#include "app/text.h"
#include "editions/edition.h"

namespace quorvane {

// The about screen of the edition: white, with its rows of text.
void drawAboutScreen(SDL_Surface* screen, const ScreenLayout& layout, const TextStyle& style);

// The picture from the working directory at the edition's place. A negative
// source origin makes SDL's clipping place it at (pictureX, pictureY); a
// missing picture leaves the area white.
void drawPicture(SDL_Surface* screen, const ScreenLayout& layout);

}  // namespace quorvane
