/*
 * Maps a section to its primary sample directly, and to its secondary one through songKey, which
 * picks a row of secSampleList.
 */
#include "score/sample_tables.h"

namespace quorvane {

const int mainSongList[kSongSections] = {5,  7,  14, 15, 16, 17, 12, 21, 18,
                                         19, 20, 13, 6,  22, 23, 11, 26, 27};

const int songKey[kSongSections] = {1, 2, 1, 3, 6, 7, 4, 1, 6, 5, 6, 5, 1, 4, 8, 3, 1, 8};

const int secSampleList[kSecondaryRows][kSecondaryColumns] = {
    {0, 0, 0, 0, 0}, {1, 10, 1, 11, 10}, {2, 2, 2, 2, 2},  {13, 3, 14, 3, 14}, {4, 4, 4, 4, 4},
    {5, 5, 5, 5, 5}, {6, 15, 6, 15, 6},  {12, 7, 9, 7, 9}, {8, 8, 8, 8, 8},
};

const int secVolumeArray[kSecondaryVolumes] = {0,  70, 70, 60, 70, 70, 70, 70, 70, 30, 40,
                                               30, 30, 30, 30, 30, 30, 30, 30, 30, 30};

int primaryForSection(unsigned s) {
  return mainSongList[s % kSongSections];
}

// Section 18 wraps to key 1, and 18 mod 5 is column 3, giving 11. columns must be 1 to 5: zero
// would divide by zero, more could read past the row.
int secondaryForSection(unsigned s, int columns) {
  return secSampleList[songKey[s % kSongSections]][s % static_cast<unsigned>(columns)];
}

}  // namespace quorvane
