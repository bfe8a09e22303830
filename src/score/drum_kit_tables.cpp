/*
 * Turns an index, often a draw modulo the list's length, into a kit cell. Reordering a list
 * changes which sound a given draw picks.
 */
#include "score/drum_kit_tables.h"

namespace quorvane {

const int kickList[kicks] = {0, 1, 2, 3, 27, 28, 32, 40, 41, 54, 59, 60};
const int snareList[snares] = {5, 7, 9, 13, 19, 21, 24, 26, 31, 33, 34, 36, 43, 45, 51, 55, 56, 63};
const int ohhList[ohhs] = {8,  11, 13, 15, 16, 18, 21, 23, 24, 25,
                           31, 35, 39, 44, 46, 49, 50, 51, 58, 10};
const int accentList[accents] = {4,  6,  8,  9,  11, 12, 14, 17, 18, 19, 20, 21, 22, 23, 29,
                                 30, 37, 38, 42, 44, 46, 47, 50, 53, 57, 58, 61, 64, 66};
const int rideList[rides] = {71, 75, 77};
// Less the offset of 30 these give 7, 9, 12 and 9.
const int accentVolumeArray[kAccentVolumeRows] = {37, 39, 42, 39};

}  // namespace quorvane
