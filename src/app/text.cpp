#include "app/text.h"

#include <SDL_ttf.h>

#include "score/data_files.h"

namespace quorvane {

namespace {
constexpr SDL_Color kWhite = {255, 255, 255, 0};
}  // namespace

TextPlacement placeText(const TextStyle& style, int x, int line, int size) {
  const int pitch = style.fixedLinePitch != 0 ? style.fixedLinePitch : size + 2;
  return {x + kTextMargin, line * pitch + kTextMargin};
}

SDL_Color textColour(const TextStyle& style, int grey) {
  return {static_cast<Uint8>((grey + style.redTint) % 256), static_cast<Uint8>(grey),
          static_cast<Uint8>(grey), 0};
}

void drawTextAt(SDL_Surface* surface, const char* text, int grey, int left, int top, int size,
                const TextStyle& style) {
  SDL_Rect destination = {static_cast<Sint16>(left), static_cast<Sint16>(top), 0, 0};
  TTF_Font* font = TTF_OpenFont(kFontFile, size);
  if (font == nullptr) return;  // the start-up check reports a missing font once
  SDL_Surface* rendered = TTF_RenderText_Shaded(font, text, textColour(style, grey), kWhite);
  if (rendered != nullptr && surface != nullptr) {
    SDL_UpperBlit(rendered, nullptr, surface, &destination);
  }
  SDL_FreeSurface(rendered);
  TTF_CloseFont(font);
}

void drawText2(SDL_Surface* surface, const char* text, int grey, int x, int line, int size,
               const TextStyle& style) {
  const TextPlacement at = placeText(style, x, line, size);
  drawTextAt(surface, text, grey, at.left, at.top, size, style);
}

void drawText(SDL_Surface* surface, const char* text, int grey, int x, int line,
              const TextStyle& style) {
  drawText2(surface, text, grey, x, line, kSmallTextSize, style);
}

}  // namespace quorvane
