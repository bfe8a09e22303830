#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "common/file_plan.h"
#include "common/test_support/loaded_wav.h"
#include "common/test_support/pitch_chroma.h"
#include "score/sample_tables.h"

namespace quorvane::data {
namespace {

constexpr size_t kAnalysedFrames = 24 * kSampleRate;  // half the sample is plenty

// The five notes a file is built on, heard from its audio: the root of the
// pentatonic scale that holds the most of its pitch energy.
int heardScaleRoot(const std::string& name) {
  static std::map<std::string, int> cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  LoadedWav wav = loadWav(name);
  EXPECT_TRUE(wav.ok) << name;
  wav.samples.resize(std::min(wav.samples.size(), 2 * kAnalysedFrames));
  return cache[name] = bestPentatonicRoot(pitchChroma(wav.samples));
}

// The layers of a section are cut from anywhere in its primary and secondary
// samples at once, so the two must be built on the same notes: in both
// editions (five or four columns of the secondary table) and in every
// section until the pairs repeat.
TEST(MaterialKey, PrimaryAndSecondaryOfEverySectionShareTheirNotes) {
  constexpr unsigned kSectionsUntilPairsRepeat = 90;
  for (int columns : {kSecondaryColumns, kSecondaryColumns - 1}) {
    for (unsigned s = 0; s < kSectionsUntilPairsRepeat; ++s) {
      const std::string primary = primaryFileName(primaryForSection(s));
      const std::string secondary = secondaryFileName(secondaryForSection(s, columns));
      EXPECT_EQ(heardScaleRoot(primary), heardScaleRoot(secondary))
          << "section " << s << ": " << primary << " and " << secondary;
    }
  }
}

// Sections in different keys really change key: the song modulates.
TEST(MaterialKey, SectionsOfDifferentKeysSoundInDifferentKeys) {
  std::map<int, int> rootByKey;
  for (int n : primaryNumbers()) {
    const int root = heardScaleRoot(primaryFileName(n));
    const auto [it, fresh] = rootByKey.emplace(keyOfPrimary(n), root);
    EXPECT_EQ(it->second, root) << "sample" << n << " strays from its key";
  }
  std::set<int> roots;
  for (const auto& [key, root] : rootByKey) roots.insert(root);
  EXPECT_EQ(roots.size(), rootByKey.size());
}

}  // namespace
}  // namespace quorvane::data
