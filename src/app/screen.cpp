/*
 * Paints the about screen and the picture onto the surface it is given. Neither function presents
 * the result, which is left to the caller. The white fill covers the whole surface, so the picture
 * has to be drawn after it.
 */
#include "app/screen.h"

#include "app/picture_file.h"
#include "score/data_files.h"

namespace quorvane {

namespace {
constexpr Uint32 kWhite = 0xffffff;
}  // namespace

void drawAboutScreen(SDL_Surface* screen, const ScreenLayout& layout, const TextStyle& style) {
  SDL_FillRect(screen, nullptr, kWhite);
  for (int i = 0; i < layout.aboutRowCount; ++i) {
    const AboutRow& row = layout.aboutRows[i];
    drawText(screen, row.text, layout.aboutGrey, layout.aboutX, row.line, layout.aboutSize, style);
  }
}

void drawPicture(SDL_Surface* screen, const ScreenLayout& layout) {
  SDL_Surface* picture = loadPicture(kPictureFile);
  if (picture == nullptr) return;
  // With pictureX 10 and a clip width of 100, the source starts at -10; SDL drops those 10 columns
  // and shifts the target right by 10, leaving at most 90.
  SDL_Rect source = {static_cast<Sint16>(-layout.pictureX), static_cast<Sint16>(-layout.pictureY),
                     layout.pictureClipWidth, layout.pictureClipHeight};
  SDL_UpperBlit(picture, &source, screen, nullptr);
  SDL_FreeSurface(picture);  // drawn once; the screen keeps the pixels
}

}  // namespace quorvane
