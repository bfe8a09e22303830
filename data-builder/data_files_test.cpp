#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "file_plan.h"
#include "kit_layout.h"

namespace quorvane::data {
namespace {

std::string dataPath(const std::string& name) {
  const char* dir = std::getenv("QV_DATA");
  return std::string(dir ? dir : "data") + "/" + name;
}

// A sample file as the program loads it.
struct LoadedWav {
  bool ok = false;
  SDL_AudioSpec spec{};
  std::vector<int16_t> samples;
};

LoadedWav loadWav(const std::string& name) {
  LoadedWav wav;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV_RW(SDL_RWFromFile(dataPath(name).c_str(), "rb"), 1, &wav.spec, &buffer,
                     &length) == nullptr) {
    return wav;
  }
  wav.ok = true;
  wav.samples.assign(reinterpret_cast<int16_t*>(buffer),
                     reinterpret_cast<int16_t*>(buffer) + length / 2);
  SDL_FreeWAV(buffer);
  return wav;
}

void expectProgramFormat(const LoadedWav& wav, const std::string& name) {
  ASSERT_TRUE(wav.ok) << name << ": " << SDL_GetError();
  EXPECT_EQ(wav.spec.freq, 44100) << name;
  EXPECT_EQ(wav.spec.format, AUDIO_S16LSB) << name;
  EXPECT_EQ(wav.spec.channels, 2) << name;
}

TEST(DataFiles, EverySampleLoadsInTheProgramFormatAndIsLongEnough) {
  std::vector<std::string> names;
  for (int n : primaryNumbers()) names.push_back(primaryFileName(n));
  for (int n : secondaryNumbers()) names.push_back(secondaryFileName(n));
  for (const std::string& name : names) {
    const LoadedWav wav = loadWav(name);
    expectProgramFormat(wav, name);
    EXPECT_GE(wav.samples.size() * 2, kMinimumSampleBytes) << name;
    EXPECT_EQ(wav.samples.size() % 2, 0u) << name;
    int peak = 0;
    for (int16_t v : wav.samples) peak = std::max(peak, std::abs(int{v}));
    EXPECT_GT(peak, 1000) << name << " is nearly silent";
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

// The drum kit, cell by cell.
class DrumKit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { kit_ = new LoadedWav(loadWav(kDrumKitFileName)); }
  static void TearDownTestSuite() { delete kit_; }

  static constexpr size_t kCellSamples = kCellBytes / 2;

  static int peak(size_t from, size_t count) {
    int p = 0;
    for (size_t i = from; i < from + count && i < kit_->samples.size(); ++i) {
      p = std::max(p, std::abs(int{kit_->samples[i]}));
    }
    return p;
  }

  static std::vector<int16_t> cell(int c) {
    const auto first = kit_->samples.begin() + static_cast<long>(c * kCellSamples);
    return {first, first + static_cast<long>(kCellSamples)};
  }

  static std::map<int, std::set<std::string>> listedCells() {
    std::map<int, std::set<std::string>> lists;
    for (int c : kickCells()) lists[c].insert("kick");
    for (int c : snareCells()) lists[c].insert("snare");
    for (int c : hiHatCells()) lists[c].insert("hi-hat");
    for (int c : accentCells()) lists[c].insert("accent");
    for (int c : rideCells()) lists[c].insert("ride");
    return lists;
  }

  static LoadedWav* kit_;
};

LoadedWav* DrumKit::kit_ = nullptr;

TEST_F(DrumKit, ReachesFarEnoughThatNoStartIsMovedBack) {
  expectProgramFormat(*kit_, kDrumKitFileName);
  const uint64_t bytes = kit_->samples.size() * 2;
  constexpr uint64_t kLastScrapStart = 7232400 + 50 * 32767;
  constexpr uint64_t kTwoMeasures = 1411200;
  // The first edition keeps two measures within the first half of the kit.
  EXPECT_LE(kLastScrapStart + kTwoMeasures, bytes / 2);
}

TEST_F(DrumKit, EveryListedSoundStartsAtItsCellAndFitsInIt) {
  constexpr size_t kOnsetSamples = 2 * 88;  // the first 2 ms
  constexpr size_t kTailSamples = 2 * 220;  // the last 5 ms of the cell before
  constexpr int kQuiet = 100;               // about -50 dBFS
  for (const auto& [c, kinds] : listedCells()) {
    const size_t start = static_cast<size_t>(c) * kCellSamples;
    const int cellPeak = peak(start, kCellSamples);
    ASSERT_GT(cellPeak, 3000) << "cell " << c << " is empty";
    EXPECT_GE(peak(start, kOnsetSamples) * 4, cellPeak) << "cell " << c << " starts late";
    if (c > 0) {
      EXPECT_LT(peak(start - kTailSamples, kTailSamples), kQuiet)
          << "the sound before cell " << c << " runs into it";
    }
  }
}

TEST_F(DrumKit, CellsOfDifferentListsHoldDifferentSounds) {
  const auto lists = listedCells();
  for (auto a = lists.begin(); a != lists.end(); ++a) {
    for (auto b = std::next(a); b != lists.end(); ++b) {
      if (a->second != b->second) {
        EXPECT_NE(cell(a->first), cell(b->first))
            << "cells " << a->first << " and " << b->first << " hold the same sound";
      }
    }
  }
}

TEST_F(DrumKit, ScrapRegionIsNeverSilentForLong) {
  constexpr size_t kWindow = 2 * 4410;  // 100 ms
  const size_t first = kScrapFirstCell * kCellSamples;
  const size_t last = (kScrapEndCell - 1) * kCellSamples;
  for (size_t at = first; at < last; at += kWindow) {
    EXPECT_GT(peak(at, kWindow), 300) << "silence in the scrap region at byte " << 2 * at;
  }
}

}  // namespace
}  // namespace quorvane::data
