#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "file_plan.h"
#include "test_support/loaded_wav.h"

namespace quorvane::data {
namespace {

// Primary layers pile up eight at a time under the drums and the reverb.
constexpr int kPrimaryCeiling = 13100;  // -8 dBFS
constexpr int kFullScale = 32767;
constexpr int kNearlySilent = 1000;

TEST(DataFiles, EverySampleLoadsInTheProgramFormatIsLongEnoughAndLeavesHeadroom) {
  std::vector<std::pair<std::string, int>> files;  // name, highest peak allowed
  for (int n : primaryNumbers()) files.emplace_back(primaryFileName(n), kPrimaryCeiling);
  for (int n : secondaryNumbers()) files.emplace_back(secondaryFileName(n), kFullScale);
  for (const auto& [name, ceiling] : files) {
    const LoadedWav wav = loadWav(name);
    ASSERT_TRUE(inProgramFormat(wav)) << name << ": " << SDL_GetError();
    EXPECT_GE(wav.samples.size() * 2, kMinimumSampleBytes) << name;
    EXPECT_EQ(wav.samples.size() % 2, 0u) << name;
    int peak = 0;
    for (int16_t v : wav.samples) peak = std::max(peak, std::abs(int{v}));
    EXPECT_GT(peak, kNearlySilent) << name << " is nearly silent";
    EXPECT_LE(peak, ceiling) << name << " is too loud for the mixdown";
  }
}

TEST(DataFiles, PictureFillsBothWindows) {
  SDL_Surface* picture =
      SDL_LoadBMP_RW(SDL_RWFromFile(dataPath(kPictureFileName).c_str(), "rb"), 1);
  ASSERT_NE(picture, nullptr) << SDL_GetError();
  EXPECT_EQ(picture->format->BitsPerPixel, 24);
  EXPECT_GE(picture->w, 400);
  EXPECT_GE(picture->h, 618);
  SDL_FreeSurface(picture);
}

}  // namespace
}  // namespace quorvane::data
