#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace quorvane::data {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
};

// A picture in rows from the top, as the program shows it.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;  // row-major, top row first

  Picture(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {}
  Rgb& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Writes an uncompressed 24-bit BMP (bottom-up rows padded to 4 bytes).
bool writeBmp(const std::string& path, const Picture& picture);

}  // namespace quorvane::data
