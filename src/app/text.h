#pragma once
#include <SDL.h>

#include "song/host.h"

namespace quorvane {

// How an edition lays out text: the current edition spaces lines by the point
// size plus 2 and tints the grey red; the first edition uses a fixed 16-pixel
// pitch and plain grey.
struct TextStyle {
  int fixedLinePitch = 0;  // 0: point size + 2
  int redTint = 15;        // added to the red of the foreground, mod 256
  int inputTop = 502;      // pixel row of the line input's top
};

inline constexpr int kTextMargin = 10;
inline constexpr int kSmallTextSize = Host::kTextSize;

struct TextPlacement {
  int left;
  int top;
};

// Top-left pixel of a text drawn at (x, line) with the given point size.
TextPlacement placeText(const TextStyle& style, int x, int line, int size);
// Foreground colour for a grey level.
SDL_Color textColour(const TextStyle& style, int grey);

// Draws one line shaded on white with its top-left pixel at (left, top) and
// returns the area it covered (empty when nothing was drawn). The font of
// each point size is opened at its first use and kept until closeFonts();
// main thread only.
SDL_Rect drawTextAt(SDL_Surface* surface, const char* text, int grey, int left, int top, int size,
                    const TextStyle& style);
// The same at a text position (see placeText).
SDL_Rect drawText(SDL_Surface* surface, const char* text, int grey, int x, int line, int size,
                  const TextStyle& style = {});
// Closes the fonts drawText opened; before TTF_Quit.
void closeFonts();

}  // namespace quorvane
