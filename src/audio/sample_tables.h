#pragma once

namespace quorvane {

inline constexpr int kSongSections = 18;  // the primary material repeats after 18 sections
inline constexpr int kSecondaryRows = 9;
inline constexpr int kSecondaryColumns = 5;

extern const int mainSongList[kSongSections];
extern const int songKey[kSongSections];
extern const int secSampleList[kSecondaryRows][kSecondaryColumns];
extern const int secVolumeArray[21];

// The primary and secondary sample numbers of section s.
int primaryForSection(unsigned s);
int secondaryForSection(unsigned s, int columns);

}  // namespace quorvane
