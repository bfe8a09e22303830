#pragma once

namespace quorvane {

// Where each kind of drum sound sits in the kit, by cell of kDrumCellBytes.
inline constexpr int kicks = 12;
inline constexpr int snares = 18;
inline constexpr int ohhs = 20;
inline constexpr int accents = 29;
inline constexpr int rides = 3;
extern const int kickList[kicks];
extern const int snareList[snares];
extern const int ohhList[ohhs];
extern const int accentList[accents];
extern const int rideList[rides];

// The accent's level follows the section: entry (section mod 4), less
// kAccentVolumeOffset.
inline constexpr int kAccentVolumeRows = 4;
inline constexpr int kAccentVolumeOffset = 30;
extern const int accentVolumeArray[kAccentVolumeRows];

// Free positions for textures: kScrapStart + kScrapStride * r, r a draw.
inline constexpr unsigned kScrapStart = 7232400;
inline constexpr unsigned kScrapStride = 50;

}  // namespace quorvane
