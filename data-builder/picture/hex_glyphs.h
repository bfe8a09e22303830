#pragma once
#include <cstdint>

namespace quorvane::data {

// A 5x7 pixel font for the hexadecimal digits and the point, enough to
// caption the picture without a font library.
inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;

// Rows top to bottom, bit 4 the leftmost column. `c` is '0'-'9', 'A'-'F' or
// '.'; any other character is blank.
const uint8_t* hexGlyph(char c);

}  // namespace quorvane::data
