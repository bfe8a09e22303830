#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "common/file_plan.h"
#include "common/test_support/loaded_wav.h"
#include "score/arrangement_tables.h"
#include "score/audio_format.h"
#include "score/sample_tables.h"

namespace quorvane::data {
namespace {

// Material that reaches full scale has been clipped on the way. The
// secondary samples keep more headroom: several of their layers sound at
// once, so their peaks add up.
constexpr int kCeiling = 31200;           // -0.4 dBFS
constexpr int kSecondaryCeiling = 23300;  // -2.9 dBFS
constexpr int kNearlySilent = 1000;
// RMS of a secondary's loudest measure as the program plays it (table
// volume less kSecondaryVolumeCut, of kFullVolume). Over a whole cycle of
// the song the secondaries that the dense mask rows pile up, the alto sax at
// -17 dB and the saw arpeggio at -18.6, made the loudest measures and nearly
// all the mixdown's clipping.
const int kPiledUpSecondaries[] = {4, 6};
constexpr double kPiledUpInMixCeilingDb = -20.0;
// The sequencer starts and stops hits without fades; an offset in the
// material turns every such edge into a step that clicks.
constexpr double kLargestOffset = 33;  // -60 dBFS

TEST(DataFiles, EverySampleLoadsInTheProgramFormatIsLongEnoughUnclippedAndCentred) {
  std::vector<std::pair<std::string, int>> files;  // name, ceiling
  for (int n : primaryNumbers()) files.emplace_back(primaryFileName(n), kCeiling);
  for (int n : secondaryNumbers()) files.emplace_back(secondaryFileName(n), kSecondaryCeiling);
  for (const auto& [name, ceiling] : files) {
    const LoadedWav wav = loadWav(name);
    ASSERT_TRUE(inProgramFormat(wav)) << name << ": " << SDL_GetError();
    EXPECT_GE(wav.samples.size() * 2, kMinimumSampleBytes) << name;
    EXPECT_EQ(wav.samples.size() % 2, 0u) << name;
    int peak = 0;
    double sums[2] = {0, 0};
    for (size_t i = 0; i < wav.samples.size(); ++i) {
      peak = std::max(peak, std::abs(int{wav.samples[i]}));
      sums[i % 2] += wav.samples[i];
    }
    EXPECT_GT(peak, kNearlySilent) << name << " is nearly silent";
    EXPECT_LE(peak, ceiling) << name << " peaks too high";
    const double frames = static_cast<double>(wav.samples.size() / 2);
    EXPECT_LE(std::fabs(sums[0] / frames), kLargestOffset) << name << " has an offset on the left";
    EXPECT_LE(std::fabs(sums[1] / frames), kLargestOffset) << name << " has an offset on the right";
  }
}

double loudestMeasureDb(const LoadedWav& wav) {
  constexpr size_t kMeasureWords = 4 * 44100 * 2;
  double loudest = 0;
  for (size_t at = 0; at + kMeasureWords <= wav.samples.size(); at += kMeasureWords) {
    double sum = 0;
    for (size_t i = at; i < at + kMeasureWords; ++i)
      sum += static_cast<double>(wav.samples[i]) * wav.samples[i];
    loudest = std::max(loudest, sum / kMeasureWords / (32768.0 * 32768.0));
  }
  return 10 * std::log10(std::max(loudest, 1e-12));
}

TEST(DataFiles, SecondariesThatPileUpPlayUnderTheirCeilingInTheMix) {
  for (int n : kPiledUpSecondaries) {
    const std::string name = secondaryFileName(n);
    const LoadedWav wav = loadWav(name);
    ASSERT_TRUE(inProgramFormat(wav)) << name << ": " << SDL_GetError();
    const double tableDb =
        20 * std::log10((secVolumeArray[n] - kSecondaryVolumeCut) / double{kFullVolume});
    EXPECT_LE(loudestMeasureDb(wav) + tableDb, kPiledUpInMixCeilingDb)
        << name << " plays too loud in the mix";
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
