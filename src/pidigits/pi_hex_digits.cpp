/*
 * Chains series sums, combined fraction and digit text; only the first step depends on the
 * arithmetic chosen, and both kinds yield bit-identical sums.
 */
#include "pidigits/pi_hex_digits.h"

#include "pidigits/digit_sums.h"
#include "pidigits/fast_series.h"
#include "pidigits/hex_digits.h"

namespace quorvane {

void piHexDigits(int32_t n, DigitArithmetic arithmetic, char* digits) {
  const DigitSums sums =
      arithmetic == DigitArithmetic::reference ? referenceSums(n) : fastSums(n, bestSimdLevel());
  ihex(piFraction(sums), kComputedDigits, digits);
}

}  // namespace quorvane
