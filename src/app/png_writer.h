#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace quorvane {

// An 8-bit RGB picture, rows top to bottom, three bytes a pixel.
struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

// The picture as a PNG file's bytes. SDL 1.2 writes only BMP, and the sound
// menus of desktops show PNG.
std::vector<uint8_t> encodePng(const RgbPicture& picture);

// Writes the PNG beside `path` and renames it into place, so that a reader
// never sees half a file. False when it cannot be written.
bool writePngFile(const std::string& path, const RgbPicture& picture);

}  // namespace quorvane
