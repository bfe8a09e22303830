#include "app/picture_file.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace quorvane {

namespace {

uint32_t little(const uint8_t* at, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | at[i];
  return value;
}

// BMP compressions whose pixels are all in the file, row by row.
bool uncompressed(uint32_t compression) {
  return compression == 0 || compression == 3 ||
         compression == 6;  // RGB, bit fields, alpha bit fields
}

// Whether the header's claim can be believed: the pixels of an uncompressed
// picture are in the file, and no picture needs more than kMostPictureBytes
// as SDL's surface (at most four bytes a pixel).
bool plausible(std::FILE* file, uint64_t fileBytes) {
  uint8_t header[30];
  if (std::fread(header, 1, sizeof header, file) != sizeof header) return true;  // SDL says why
  if (header[0] != 'B' || header[1] != 'M') return true;
  const uint32_t pixelsAt = little(header + 10, 4);
  const uint32_t infoBytes = little(header + 14, 4);
  int64_t width = 0;
  int64_t height = 0;
  uint32_t bits = 0;
  uint32_t compression = 0;
  if (infoBytes == 12) {  // OS/2's header: 16-bit sizes, never compressed
    width = little(header + 18, 2);
    height = little(header + 20, 2);
    bits = little(header + 24, 2);
  } else {
    uint8_t rest[6];
    if (std::fread(rest, 1, sizeof rest, file) != sizeof rest) return true;
    width = static_cast<int32_t>(little(header + 18, 4));
    height = static_cast<int32_t>(little(header + 22, 4));
    bits = little(header + 28, 2);
    compression = little(rest, 4);
  }
  const uint64_t columns = static_cast<uint64_t>(std::llabs(width));
  const uint64_t rows = static_cast<uint64_t>(std::llabs(height));
  if (columns * rows * 4 > kMostPictureBytes) return false;
  const uint64_t rowBytes = (columns * bits + 31) / 32 * 4;
  const uint64_t present = fileBytes > pixelsAt ? fileBytes - pixelsAt : 0;
  return !uncompressed(compression) || rowBytes * rows <= present;
}

}  // namespace

SDL_Surface* loadPicture(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (file != nullptr) {
    struct stat info;
    const bool believed = ::fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode) ||
                          plausible(file, static_cast<uint64_t>(info.st_size));
    std::fclose(file);
    if (!believed) {
      SDL_SetError("%s claims a picture larger than it holds or than any screen needs", path);
      return nullptr;
    }
  }
  return SDL_LoadBMP_RW(SDL_RWFromFile(path, "rb"), 1);
}

}  // namespace quorvane
