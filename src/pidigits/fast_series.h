#pragma once
#include <cstdint>

#include "pidigits/digit_sums.h"
#include "platform/simd_level.h"

namespace quorvane {

// The four sums at position n (0 <= n <= 2^24), bit for bit equal to
// referenceSums(n): the head terms are exponentiated in blocks with the given
// instruction set and accumulated strictly in term order. Splits the sums over
// two threads when the machine has more than one core, and joins them before
// it returns.
// Any thread.
DigitSums fastSums(int32_t n, SimdLevel level);

}  // namespace quorvane
