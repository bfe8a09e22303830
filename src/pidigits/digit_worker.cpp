#include <cstring>

#include "pidigits/digit_handoff.h"
#include "pidigits/pi_hex_digits.h"

namespace quorvane {
namespace {

// Value of one digit character. Anything else - it can only be met while the
// text is still empty, before the first computed position - counts as 0.
uint32_t hexValue(char c) {
  if (c >= '0' && c <= '9') {
    return static_cast<uint32_t>(c - '0');
  }
  if (c >= 'A' && c <= 'F') {
    return static_cast<uint32_t>(c - 'A' + 10);
  }
  return 0;
}

}  // namespace

uint32_t seedValue(const char* text) {
  uint32_t value = 0;
  uint32_t weight = 1;
  for (int j = 0; j < kSeedDigits; ++j) {
    value += hexValue(text[kSeedDigits - 1 - j]) * weight;
    weight *= 16;
  }
  return value;
}

int pi(void* arg) {
  DigitHandoff& handoff = *static_cast<DigitHandoff*>(arg);
  const int32_t position = handoff.newDigit;
  // Tested before n = position - 1 is formed, so that no position can
  // overflow it. Positions outside the range keep the previous text.
  if (position >= 1 && position - 1 <= kHighestPiPosition - 1) {
    char digits[kComputedDigits];
    if (handoff.early == nullptr || !EarlyDigits::copyWhenDone(*handoff.early, digits)) {
      piHexDigits(
          position - 1,
          handoff.useReferenceArithmetic ? DigitArithmetic::reference : DigitArithmetic::fast,
          digits);
    }
    std::memcpy(handoff.newpiDigits, digits, kComputedDigits);
  }
  handoff.piValue = seedValue(handoff.newpiDigits);
  handoff.newpiDigits[kSeedDigits] = 0;
  const int result = static_cast<int>(handoff.piValue);
  handoff.calcComplete.store(true, std::memory_order_release);
  return result;
}

}  // namespace quorvane
