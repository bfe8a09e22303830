#pragma once

namespace quorvane {

inline constexpr int kSongSections = 18;  // the primary material repeats after 18 sections
inline constexpr int kSecondaryRows = 9;
inline constexpr int kSecondaryColumns = 5;
inline constexpr int kSecondaryVolumes = 21;

extern const int mainSongList[kSongSections];
extern const int songKey[kSongSections];
extern const int secSampleList[kSecondaryRows][kSecondaryColumns];
extern const int secVolumeArray[kSecondaryVolumes];

// The primary and secondary sample numbers of section s. `columns` is how many
// columns of secSampleList are in use (5, or 4 in the first edition, which
// takes the first four of the same rows).
int primaryForSection(unsigned s);
int secondaryForSection(unsigned s, int columns);

}  // namespace quorvane
