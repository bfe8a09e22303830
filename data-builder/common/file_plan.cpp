/*
 * Works out from the song's tables which sample files are needed, and finds the key a given sample
 * belongs to. The lists are sorted without repeats, while the lookups return the first match and
 * throw when there is none.
 */
#include "common/file_plan.h"

#include <algorithm>
#include <stdexcept>

#include "score/sample_tables.h"

namespace quorvane::data {
namespace {

// Sorting has to come first because std::unique drops only neighbouring equals: 3, 1, 3 becomes 1,
// 3, 3 and then 1, 3.
std::vector<int> sortedUnique(std::vector<int> v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
  return v;
}

constexpr int kNoSample = 0;

}  // namespace

std::vector<int> primaryNumbers() {
  return sortedUnique({std::begin(mainSongList), std::end(mainSongList)});
}

std::vector<int> secondaryNumbers() {
  std::vector<int> all;
  for (int s = 0; s < kSongSections; ++s) {
    for (int column = 0; column < kSecondaryColumns; ++column) {
      all.push_back(secSampleList[songKey[s]][column]);
    }
  }
  std::vector<int> numbers = sortedUnique(all);
  // A zero cell names no sample, so it must not turn into a file.
  numbers.erase(std::remove(numbers.begin(), numbers.end(), kNoSample), numbers.end());
  return numbers;
}

int keyOfPrimary(int number) {
  for (int s = 0; s < kSongSections; ++s) {
    if (mainSongList[s] == number) return songKey[s];
  }
  throw std::out_of_range("primary sample " + std::to_string(number) + " is not in the song");
}

int keyOfSecondary(int number) {
  // Row 0 is skipped, and the lowest key wins when several rows share a number.
  for (int key = 1; key < kSecondaryRows; ++key) {
    for (int column = 0; column < kSecondaryColumns; ++column) {
      if (secSampleList[key][column] == number) return key;
    }
  }
  throw std::out_of_range("secondary sample " + std::to_string(number) + " is not in the song");
}

std::string primaryFileName(int number) {
  return sampleFileName(kPrimaryFileFormat, number);
}
std::string secondaryFileName(int number) {
  return sampleFileName(kSecondaryFileFormat, number);
}

}  // namespace quorvane::data
