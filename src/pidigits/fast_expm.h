#pragma once
#include <cstddef>
#include <cstdint>

#include "pidigits/fraction_pair.h"
#include "platform/simd_level.h"

namespace quorvane {

// Largest modulus the fast exponentiation accepts (the digit sums need at most
// 8 * 2^24 + 6).
inline constexpr double kFastExpmMaxModulus = 268435456.0;

// For every i < count: t[i] = expm(p[i], a[i]) and u[i] = t[i] / a[i], bit for
// bit as the reference form computes them, for 1 <= p[i] and integer-valued
// 1 <= a[i] <= kFastExpmMaxModulus. The level must be supported here. Adds
// some of the pending terms of side (none, or all) to its sums on the way.
// Any thread.
void expmBlock(SimdLevel level, const int32_t* p, const double* a, double* t, double* u,
               size_t count, FractionPair& side);

}  // namespace quorvane
