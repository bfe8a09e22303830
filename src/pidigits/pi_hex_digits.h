#pragma once
#include <cstdint>

namespace quorvane {

// Digits one position yields; the seed uses the first eight.
inline constexpr int kComputedDigits = 12;

enum class DigitArithmetic { reference, fast };

// Writes the kComputedDigits hexadecimal digits of pi at places n + 1 onwards
// (0 <= n <= 2^24) into digits, without a terminating zero. Both kinds of
// arithmetic give the same characters; the fast one uses the widest
// instruction set this processor has.
// Any thread.
void piHexDigits(int32_t n, DigitArithmetic arithmetic, char* digits);

}  // namespace quorvane
