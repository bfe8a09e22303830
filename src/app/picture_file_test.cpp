#include "app/picture_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace quorvane {
namespace {

void put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A BMP header claiming width x height at `bits`, then `pixelBytes` bytes.
std::vector<uint8_t> bmp(int32_t width, int32_t height, int bits, uint32_t compression,
                         size_t pixelBytes) {
  std::vector<uint8_t> out = {'B', 'M'};
  put(out, static_cast<uint32_t>(54 + pixelBytes), 4);
  put(out, 0, 4);
  put(out, 54, 4);
  put(out, 40, 4);
  put(out, static_cast<uint32_t>(width), 4);
  put(out, static_cast<uint32_t>(height), 4);
  put(out, 1, 2);
  put(out, static_cast<uint32_t>(bits), 2);
  put(out, compression, 4);
  for (int i = 0; i < 5; ++i) put(out, 0, 4);
  out.resize(out.size() + pixelBytes, 0x40);
  return out;
}

// What SDL would be asked to allocate is looked at before it is: a claim the
// file cannot back, or a picture no screen needs, is a picture that cannot be
// loaded, never an allocation of gigabytes; an honest picture loads.
TEST(PictureFile, BelievesOnlyWhatTheFileCanHold) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("quorvane-picture-" + std::to_string(getpid()) + ".bmp");
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool loads;
  };
  const Case cases[] = {
      {"honest 4 x 2", bmp(4, 2, 24, 0, 2 * 12), true},
      {"honest, top down", bmp(4, -2, 24, 0, 2 * 12), true},
      {"100000 x 100000 in 1000 bytes", bmp(100000, 100000, 24, 0, 1000), false},
      {"400 x 618 in 100 bytes", bmp(400, 618, 24, 0, 100), false},
      {"8192 x 8192, more than a screen needs", bmp(8192, 8192, 8, 1, 1000), false},
      {"the lowest height there is", bmp(4, INT32_MIN, 24, 0, 100), false},
  };
  for (const Case& c : cases) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(c.bytes.data()),
               static_cast<std::streamsize>(c.bytes.size()));
    SDL_Surface* picture = loadPicture(path.c_str());
    EXPECT_EQ(picture != nullptr, c.loads) << c.name << ": " << SDL_GetError();
    if (picture != nullptr) {
      EXPECT_EQ(picture->w, 4) << c.name;
      EXPECT_EQ(picture->h, 2) << c.name;
      SDL_FreeSurface(picture);
    }
  }
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace quorvane
