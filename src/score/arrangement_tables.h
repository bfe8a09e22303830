#pragma once
#include <cstdint>

namespace quorvane {

inline constexpr int kMaskRows = 10;  // the mask row of a section is s mod 10
inline constexpr int kSectionPhases = 4;
inline constexpr int kPrimarySamples = 30;

extern const uint32_t priMaskArray[kMaskRows];
extern const uint32_t secMaskArray[kMaskRows];
extern const int seqDouble[kMaskRows];
// Fill of the step sequencer by sectionPhase * 8 + place in the group of eight.
extern const int repeatProfile[kSectionPhases * 8];
// By primary sample number: base volume and hit length divisor.
extern const int sampleVolArray[kPrimarySamples];
extern const int lengthDivArray[kPrimarySamples];

// A primary layer plays at its sampleVolArray entry less kPrimaryVolumeCut
// (on even measures; odd ones play a tenth of that), a secondary layer at its
// secVolumeArray entry less kSecondaryVolumeCut.
inline constexpr int kPrimaryVolumeCut = 10;
inline constexpr int kSecondaryVolumeCut = 20;

}  // namespace quorvane
