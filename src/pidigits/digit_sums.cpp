/*
 * Runs the four reference series and folds them into one fraction.
 */
#include "pidigits/digit_sums.h"

#include <cmath>

#include "pidigits/bbp_reference.h"

namespace quorvane {

DigitSums referenceSums(int32_t n) {
  DigitSums sums;
  for (int i = 0; i < kSeriesCount; ++i) {
    sums.s[i] = series(kSeriesOffsets[i], n);
  }
  return sums;
}

double piFraction(const DigitSums& sums) {
  const double x = ((4.0 * sums.s[0] - 2.0 * sums.s[1]) - sums.s[2]) - sums.s[3];
  // fmod keeps the sign of x: -0.858 stays negative, then becomes 0.142.
  double f = std::fmod(x, 1.0);
  if (f < 0.0) {
    f = f + 1.0;
  }
  return f;
}

}  // namespace quorvane
