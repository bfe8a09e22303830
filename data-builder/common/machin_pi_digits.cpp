/*
 * Computes hexadecimal digits of pi with whole-number arithmetic on vectors of 32-bit limbs. Two
 * arctangent series are summed to the same number of limbs and subtracted, then the fraction limbs
 * are cut into four-bit digits.
 */
#include "common/machin_pi_digits.h"

#include <cstddef>
#include <cstdint>

namespace quorvane::data {
namespace {

// Fixed-point number: limb 0 is the integer part, limbs 1.. the fraction in
// base 2^32, most significant first.
using std::size_t;
using Fixed = std::vector<uint32_t>;

// Long division from the top limb down. The remainder stays below d, so each quotient fits in 32
// bits; the last remainder is dropped, which rounds down.
void divide(Fixed& x, uint32_t d) {
  uint64_t rest = 0;
  for (uint32_t& limb : x) {
    const uint64_t cur = (rest << 32) | limb;
    limb = static_cast<uint32_t>(cur / d);
    rest = cur % d;
  }
}

// Runs from the least significant limb so that carries move up; y needs at least as many limbs as
// x.
void add(Fixed& x, const Fixed& y) {
  uint64_t carry = 0;
  for (size_t i = x.size(); i-- > 0;) {
    const uint64_t sum = uint64_t{x[i]} + y[i] + carry;
    x[i] = static_cast<uint32_t>(sum);
    carry = sum >> 32;
  }
}

void subtract(Fixed& x, const Fixed& y) {
  int64_t borrow = 0;
  for (size_t i = x.size(); i-- > 0;) {
    int64_t diff = int64_t{x[i]} - y[i] - borrow;
    borrow = diff < 0 ? 1 : 0;
    if (diff < 0) diff += int64_t{1} << 32;
    x[i] = static_cast<uint32_t>(diff);
  }
}

bool isZero(const Fixed& x) {
  for (uint32_t limb : x) {
    if (limb != 0) return false;
  }
  return true;
}

// factor * arctan(1/x), by its alternating series.
Fixed scaledArctanInverse(uint32_t x, uint32_t factor, size_t limbs) {
  Fixed sum(limbs, 0);
  Fixed power(limbs, 0);  // factor / x^(2k+1)
  power[0] = factor;
  divide(power, x);
  // The series ends once the power has been truncated to zero, since later terms could add
  // nothing.
  for (uint32_t k = 0; !isZero(power); ++k) {
    Fixed term = power;
    divide(term, 2 * k + 1);
    if (k % 2 == 0) {
      add(sum, term);
    } else {
      subtract(sum, term);
    }
    // The product is taken in 32 bits, so x must stay below 65536; 239 gives 57121.
    divide(power, x * x);
  }
  return sum;
}

constexpr int kGuardLimbs = 2;  // absorbs the truncation of every division
constexpr int kHexPerLimb = 8;

}  // namespace

std::vector<int> machinPiDigits(int count) {
  // For 8 digits this is 5 limbs: the integer part, 1 + 1 for digits and 2 guards.
  const size_t limbs = 1 + static_cast<size_t>(count / kHexPerLimb + 1 + kGuardLimbs);
  // pi = 16 arctan(1/5) - 4 arctan(1/239)
  Fixed pi = scaledArctanInverse(5, 16, limbs);
  subtract(pi, scaledArctanInverse(239, 4, limbs));
  std::vector<int> digits;
  digits.reserve(static_cast<size_t>(count));
  // Starts at limb 1 to leave out the integer part, 3.
  for (size_t i = 1; static_cast<int>(digits.size()) < count; ++i) {
    for (int shift = 28; shift >= 0 && static_cast<int>(digits.size()) < count; shift -= 4) {
      digits.push_back(static_cast<int>((pi[i] >> shift) & 0xf));
    }
  }
  return digits;
}

}  // namespace quorvane::data
