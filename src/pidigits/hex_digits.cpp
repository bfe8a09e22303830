/*
 * Turns a fraction into hexadecimal text, one digit per multiplication by 16.
 */
#include "pidigits/hex_digits.h"

#include <cmath>

namespace quorvane {
namespace {

constexpr char kDigitAlphabet[] = "0123456789ABCDEF";

}  // namespace

void ihex(double x, int count, char* buffer) {
  double y = std::fabs(x);
  for (int i = 0; i < count; ++i) {
    // Dropping the previous digit first keeps y below 16: 0.71875 gives 11.5 (B), then 8.0 (8).
    y = (y - std::floor(y)) * 16.0;
    buffer[i] = kDigitAlphabet[static_cast<int>(y)];
  }
}

}  // namespace quorvane
