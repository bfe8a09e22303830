#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "score/audio_format.h"
#include "score/data_files.h"

namespace quorvane::data {

// The sample numbers the program asks for: the primary samples of the song's
// sections and the secondary samples of its keys, in ascending order.
std::vector<int> primaryNumbers();
std::vector<int> secondaryNumbers();

// The song's key (1 to 8) in which a primary or secondary sample plays: the
// key of the sections that use it.
int keyOfPrimary(int number);
int keyOfSecondary(int number);

std::string primaryFileName(int number);
std::string secondaryFileName(int number);
inline constexpr const char* kDrumKitFileName = kDrumKitFile;
inline constexpr const char* kPictureFileName = kPictureFile;

// Every sample must hold at least this much: the first edition keeps two
// measures after any start it picks from the first half of the material.
inline constexpr uint32_t kMinimumSampleBytes = kFoldedMaterialBytes;

}  // namespace quorvane::data
