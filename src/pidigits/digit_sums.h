#pragma once
#include <cstdint>

namespace quorvane {

// The denominator offsets m of the four sums, in the order they are combined.
inline constexpr int kSeriesOffsets[] = {1, 4, 5, 6};
inline constexpr int kSeriesCount = 4;

// Fractional parts of the four sums series(1, n), series(4, n), series(5, n)
// and series(6, n).
struct DigitSums {
  double s[kSeriesCount]{};
};

// The four sums in the reference form, one after the other.
// Any thread.
DigitSums referenceSums(int32_t n);

// frac(16^n * pi) in [0, 1): 4 s1 - 2 s2 - s3 - s4, its fraction, and the
// sign fix that moves a negative fraction into [0, 1).
// Any thread.
double piFraction(const DigitSums& sums);

}  // namespace quorvane
