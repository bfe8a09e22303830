/*
 * Tests the finished kit file as the drum voices will read it: where sounds start and end, how
 * fast they fall, and whether their spectrum and pitch suit their kind. The fixture loads the file
 * once for the whole suite, and its helpers cut out cells by number. Cell lists come from the kit
 * layout, so a cell added there is tested without a change here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/file_plan.h"
#include "common/test_support/cell_shape.h"
#include "common/test_support/frequency_power.h"
#include "common/test_support/loaded_wav.h"
#include "drums/kit_layout.h"
#include "music/harmony.h"

namespace quorvane::data {
namespace {

// Counts 16-bit values over both channels. A frame is two of them, hence the division by 2
// wherever a helper below takes frames.
constexpr size_t kCellSamples = kDrumCellBytes / 2;

class DrumKit : public ::testing::Test {
 protected:
  // The tests only read the kit, so one copy serves them all.
  static void SetUpTestSuite() { kit_ = new LoadedWav(loadWav(kDrumKitFileName)); }
  static void TearDownTestSuite() { delete kit_; }

  static int peak(size_t from, size_t count) {
    int p = 0;
    // The range is cut off at the end of the file; a range wholly beyond it gives 0, which reads
    // as silence.
    for (size_t i = from; i < from + count && i < kit_->samples.size(); ++i) {
      p = std::max(p, std::abs(int{kit_->samples[i]}));
    }
    return p;
  }

  static std::vector<int16_t> cell(int c) {
    // Unlike peak(), this does no range check: the cell must lie wholly inside the kit.
    const auto first = kit_->samples.begin() + static_cast<long>(c * kCellSamples);
    return {first, first + static_cast<long>(kCellSamples)};
  }

  // Share of a cell's power between two frequencies, from its first 8192 frames.
  static double cellBandShare(int c, double lowHz, double highHz) {
    constexpr size_t kSize = 8192;
    return bandShare(powerSpectrum(kit_->samples, static_cast<size_t>(c) * kCellSamples / 2, kSize),
                     kSize, lowHz, highHz);
  }

  static std::vector<double> monoCell(int c) {
    return monoFrames(kit_->samples, static_cast<size_t>(c) * kCellSamples / 2, kCellSamples / 2);
  }

  // Maps each cell to all the kinds that read it, so a shared cell has one entry with several
  // names.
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
  ASSERT_TRUE(inProgramFormat(*kit_)) << SDL_GetError();
  const uint64_t bytes = kit_->samples.size() * 2;
  // The first edition keeps two measures after a start within the first half.
  EXPECT_LE(uint64_t{kLastScrapStart} + kTwoMeasureBytes, bytes / 2);
}

TEST_F(DrumKit, EveryListedSoundStartsAtItsCellAndEndsInIt) {
  constexpr size_t kOnsetSamples = 2 * 88;  // the first 2 ms
  constexpr size_t kTailSamples = 2 * 220;  // the last 5 ms of the cell before
  constexpr int kQuiet = 100;               // about -50 dBFS
  constexpr int kAudible = 3000;
  for (const auto& [c, kinds] : listedCells()) {
    const size_t start = static_cast<size_t>(c) * kCellSamples;
    const int cellPeak = peak(start, kCellSamples);
    ASSERT_GT(cellPeak, kAudible) << "cell " << c << " is empty";
    // The first 2 ms must reach a quarter of the cell's peak: a cell that peaks at 8000 needs at
    // least 2000 there.
    EXPECT_GE(peak(start, kOnsetSamples) * 4, cellPeak) << "cell " << c << " starts late";
    // This looks at the last 5 ms of the same cell, which must have died away before the next cell
    // begins.
    EXPECT_LT(peak(start + kCellSamples - kTailSamples, kTailSamples), kQuiet)
        << "the sound of cell " << c << " runs into the next cell";
  }
}

TEST_F(DrumKit, CellsOfDifferentListsHoldDifferentSounds) {
  const auto lists = listedCells();
  for (auto a = lists.begin(); a != lists.end(); ++a) {
    for (auto b = std::next(a); b != lists.end(); ++b) {
      // Cells with the same set of kinds may hold equal sounds; only pairs whose sets differ are
      // compared.
      if (a->second != b->second) {
        EXPECT_NE(cell(a->first), cell(b->first))
            << "cells " << a->first << " and " << b->first << " hold the same sound";
      }
    }
  }
}

TEST_F(DrumKit, KicksAreLowAndHiHatsHigh) {
  const auto lists = listedCells();
  for (const auto& [c, kinds] : lists) {
    // The whole set is compared, so a cell shared with another kind is left out: its sound is a
    // compromise and need not meet the limit.
    if (kinds == std::set<std::string>{"kick"}) {
      EXPECT_GT(cellBandShare(c, 0, 250), 0.7) << "kick cell " << c;
    } else if (kinds == std::set<std::string>{"hi-hat"}) {
      EXPECT_GT(cellBandShare(c, 4000, kSampleRate / 2), 0.7) << "hi-hat cell " << c;
    }
  }
}

// The sequencer cuts these hits after 28 ms or more: a cut should land in a
// tail, not in the body of the sound.
TEST_F(DrumKit, SoundsThatTheSequencerCutsFall20DbWithin80Ms) {
  constexpr double kLongestFall = 0.08;
  for (auto list : {snareCells(), hiHatCells(), accentCells()}) {
    for (int c : list) {
      EXPECT_LE(fallSeconds(monoCell(c), 20), kLongestFall) << "cell " << c;
    }
  }
}

// A kick's boom is a note: it should be one that the section's chords hold
// in half the keys or more, and short enough not to smear into the bass line.
TEST_F(DrumKit, KicksAreShortAndEndOnANoteOfHalfTheKeysOrMore) {
  constexpr double kMostCents = 10;
  constexpr int kKeys = 8;
  constexpr int kHalfTheKeys = kKeys / 2;
  constexpr double kLongestFall = 0.4;
  for (int c : kickCells()) {
    const std::vector<double> kick = monoCell(c);
    // MIDI note 69 is A4 at 440 Hz, with 12 notes to the octave. A tail at 55 Hz is three octaves
    // lower and gives 33; one at 56 Hz gives 33.31, which is 31 cents off and fails.
    const double midi = 69 + 12 * std::log2(tailPitchHz(kick) / 440);
    const long note = std::lround(midi);
    EXPECT_LE(std::fabs(midi - static_cast<double>(note)) * 100, kMostCents) << "kick cell " << c;
    int keysHoldingIt = 0;
    for (int k = 1; k <= kKeys; ++k) {
      const std::vector<int> notes = palettePitchClasses(songKeyNumber(k));
      // The octave does not matter, so the note is reduced to its pitch class: 33 % 12 = 9, which
      // is A.
      keysHoldingIt += std::count(notes.begin(), notes.end(), static_cast<int>(note % 12));
    }
    EXPECT_GE(keysHoldingIt, kHalfTheKeys) << "kick cell " << c << " ends on MIDI note " << note;
    EXPECT_LE(fallSeconds(kick, 20), kLongestFall) << "kick cell " << c;
  }
}

TEST_F(DrumKit, ScrapRegionIsNeverSilentForLong) {
  constexpr size_t kWindow = 2 * 4410;  // 100 ms
  constexpr int kFaint = 300;
  const size_t first = kScrapFirstCell * kCellSamples;
  const size_t last = (kScrapEndCell - 1) * kCellSamples;
  // Windows start only before cell kScrapEndCell - 1, though the last one may reach into it. Each
  // must hold one sample above the limit, so a gap can go unseen when it straddles two windows.
  for (size_t at = first; at < last; at += kWindow) {
    EXPECT_GT(peak(at, kWindow), kFaint) << "silence in the scrap region at byte " << 2 * at;
  }
}

}  // namespace
}  // namespace quorvane::data
