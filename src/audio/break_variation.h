#pragma once
#include <array>
#include <cstdint>

namespace quorvane {

inline constexpr int kNoVariation = -1;

// The break variation for the mixdown made while `measure` plays (so for
// measure + 1): one in fourteen measures by intRand1, and always before a
// section starts; which one is intRand2 mod 8. kNoVariation when none applies.
// Any thread.
int breakVariation(int intRand1, int intRand2, uint32_t measure) noexcept;

// Edits the second half of one mixed measure: 0, 2 stutter; 1, 3 drop;
// 4 gate; 5, 6, 7 tail repeat.
// Audio thread in the first edition, main thread in the current one.
void applyBreakVariation(uint8_t* measure, int variation) noexcept;
// The same on a measure of wide samples (one int32_t a 16-bit sample).
void applyBreakVariation(int32_t* measure, int variation) noexcept;
// Where a variation puts other material (or silence) next to what was there,
// in bytes of the measure: the starts of the copies and where the last one
// meets what follows (the measure's end after a stutter), both edges of every gap.
struct VariationSeams {
  std::array<uint32_t, 14> at{};
  int count = 0;
};
VariationSeams variationSeams(int variation) noexcept;

// The clean mode's ramps (see edge_fade.h) around every seam the variation
// made in a wide measure: where a copy starts, where the last one meets what
// follows, the measure's end after a stutter, and both edges of each gap.
// Any thread.
void fadeVariationSeams(int32_t* measure, int variation) noexcept;

}  // namespace quorvane
