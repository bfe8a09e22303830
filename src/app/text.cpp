/*
 * Draws lines of text on an SDL surface, opening the font file once per point size. drawText turns
 * a line number into pixels through placeText and hands over to drawTextAt, which takes its font
 * from fontOfSize, renders, blits and frees the rendering. The open fonts sit in one list shared
 * without a lock until closeFonts empties it.
 */
#include "app/text.h"

#include <SDL_ttf.h>

#include <vector>

#include "score/data_files.h"

namespace quorvane {

namespace {
constexpr SDL_Color kWhite = {255, 255, 255, 0};

struct OpenFont {
  int size;
  TTF_Font* font;
};

// A handful of sizes at most; the clock alone draws every second.
std::vector<OpenFont>& openFonts() {
  static std::vector<OpenFont> fonts;
  return fonts;
}

TTF_Font* fontOfSize(int size) {
  for (const OpenFont& open : openFonts()) {
    if (open.size == size) return open.font;
  }
  // A failed open is not remembered, so the next call with this size tries again.
  TTF_Font* font = TTF_OpenFont(kFontFile, size);
  if (font != nullptr) openFonts().push_back({size, font});
  return font;
}

}  // namespace

TextPlacement placeText(const TextStyle& style, int x, int line, int size) {
  const int pitch = style.fixedLinePitch != 0 ? style.fixedLinePitch : size + 2;
  return {x + kTextMargin, line * pitch + kTextMargin};
}

SDL_Color textColour(const TextStyle& style, int grey) {
  // The red wraps instead of stopping at 255: grey 250 with a tint of 15 gives 9.
  return {static_cast<Uint8>((grey + style.redTint) % 256), static_cast<Uint8>(grey),
          static_cast<Uint8>(grey), 0};
}

SDL_Rect drawTextAt(SDL_Surface* surface, const char* text, int grey, int left, int top, int size,
                    const TextStyle& style) {
  SDL_Rect destination = {static_cast<Sint16>(left), static_cast<Sint16>(top), 0, 0};
  TTF_Font* font = fontOfSize(size);
  if (font == nullptr) return {};  // the start-up check reports a missing font once
  SDL_Surface* rendered = TTF_RenderText_Shaded(font, text, textColour(style, grey), kWhite);
  if (rendered == nullptr || surface == nullptr) {
    // SDL_FreeSurface accepts null, so one branch serves both a failed rendering and a missing
    // surface.
    SDL_FreeSurface(rendered);
    return {};
  }
  // The blit clips the destination to what it drew.
  SDL_UpperBlit(rendered, nullptr, surface, &destination);
  SDL_FreeSurface(rendered);
  return destination;
}

void closeFonts() {
  for (const OpenFont& open : openFonts()) TTF_CloseFont(open.font);
  // Without this, a later draw would find a closed font in the list; now it opens a new one.
  openFonts().clear();
}

SDL_Rect drawText(SDL_Surface* surface, const char* text, int grey, int x, int line, int size,
                  const TextStyle& style) {
  const TextPlacement at = placeText(style, x, line, size);
  return drawTextAt(surface, text, grey, at.left, at.top, size, style);
}

}  // namespace quorvane
