#pragma once

namespace quorvane::data {

// RMS level in dBFS of each sample file. The program plays a primary layer
// at its table volume less kPrimaryVolumeCut and a secondary layer at its
// table volume less kSecondaryVolumeCut (of kFullVolume); the material makes
// up for the table so that the layers meet at about the same level, as far
// as full-level material allows.
double primaryRmsDb(int number);
double secondaryRmsDb(int number);

// No sample peaks above this. The secondary samples carry most of the mix's
// loudness and play several layers at once at the table's higher volumes,
// so their peaks are rounded off lower: the layers' sums peak lower.
inline constexpr double kPrimaryCeilingDb = -0.5;
inline constexpr double kSecondaryCeilingDb = -3.0;

}  // namespace quorvane::data
