/*
 * Builds the whole BMP in memory, headers first and then the pixel rows, and hands it to the file
 * in one write. Header fields go out byte by byte, low byte first, so the result depends on
 * neither the host's byte order nor struct padding.
 */
#include "picture/bmp_file.h"

#include <cstdio>
#include <memory>

namespace quorvane::data {
namespace {

void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint32_t kBitsPerPixel = 24;
constexpr uint32_t kPixelsPerMetre = 2835;  // 72 dpi

}  // namespace

bool writeBmp(const std::string& path, const Picture& picture) {
  // Rounds the row up to a multiple of 4: 5 pixels take 15 bytes, and (15 + 3) & ~3 gives 16.
  const uint32_t rowBytes = (static_cast<uint32_t>(picture.width) * 3 + 3) & ~3u;
  const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(picture.height);
  std::vector<uint8_t> out;
  out.reserve(kFileHeaderBytes + kInfoHeaderBytes + imageBytes);
  out.push_back('B');
  out.push_back('M');
  put32(out, kFileHeaderBytes + kInfoHeaderBytes + imageBytes);
  put32(out, 0);
  // The pixels start at byte 14 + 40 = 54, as no palette follows the headers.
  put32(out, kFileHeaderBytes + kInfoHeaderBytes);
  put32(out, kInfoHeaderBytes);
  put32(out, static_cast<uint32_t>(picture.width));
  put32(out, static_cast<uint32_t>(picture.height));  // positive: bottom row first
  put16(out, 1);
  put16(out, kBitsPerPixel);
  put32(out, 0);  // no compression
  put32(out, imageBytes);
  put32(out, kPixelsPerMetre);
  put32(out, kPixelsPerMetre);
  put32(out, 0);
  put32(out, 0);
  for (int y = picture.height - 1; y >= 0; --y) {
    const size_t rowStart = out.size();
    for (int x = 0; x < picture.width; ++x) {
      const Rgb& p = picture.pixels[static_cast<size_t>(y) * picture.width + x];
      out.push_back(p.b);
      out.push_back(p.g);
      out.push_back(p.r);
    }
    // Pads the row with zeros; rowBytes is at least width * 3, so this never cuts pixels off.
    out.resize(rowStart + rowBytes, 0);
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!f) return false;
  return std::fwrite(out.data(), 1, out.size(), f.get()) == out.size();
}

}  // namespace quorvane::data
