#pragma once
#include <cstdint>

#include "pidigits/digit_sums.h"
#include "pidigits/pi_hex_digits.h"
#include "platform/simd_level.h"

namespace quorvane {

// Positions apart in a run: the song takes its seeds at every eighth one.
inline constexpr int32_t kRunStride = 8;

// The four sums at the positions n + kRunStride * j for j < count, into
// sums[0 .. count - 1], each bit for bit fastSums (and so referenceSums) at its
// position. One pass over the terms serves the whole run: a term's later
// positions come from its first by an exact step where the squares are exact,
// and from shared prefix states where they are rounded (see
// digit_run_kernels.h). Its memory, whatever n is, is about 200 kB per thread
// and 0.6 kB more per position. Needs 0 <= n, 1 <= count and
// n + kRunStride * (count - 1) <= 2^24; the level must be supported here.
// Splits the sums over two threads when the machine has more than one core,
// and joins them before it returns.
// Any thread; calls at the same time share nothing.
void runSums(int32_t n, int32_t count, SimdLevel level, DigitSums* sums);

// The kComputedDigits digits at n + kRunStride * j for j < count, into
// digits[j * kComputedDigits ...] without terminating zeros: the characters
// piHexDigits(n + kRunStride * j, fast) gives, computed with the widest
// instruction set this processor has. Same bounds and threads as runSums.
// Any thread; calls at the same time share nothing.
void piHexDigitRun(int32_t n, int32_t count, char* digits);

// What the digit worker hands over for one position: its eight digits with a
// terminating zero, and their value, the seed.
struct SeedDigits {
  char text[9]{};
  uint32_t value = 0;
};

// The seed digits at the 1-based places firstPosition + kRunStride * j for
// j < count (each between 1 and kHighestPiPosition, as DigitHandoff::newDigit),
// into seeds[0 .. count - 1]: what pi() writes into newpiDigits and piValue
// for each of them. Same threads as runSums.
// Any thread; calls at the same time share nothing.
void seedDigitRun(int32_t firstPosition, int32_t count, SeedDigits* seeds);

}  // namespace quorvane
