#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>

#include "pidigits/fraction_pair.h"

// How the fast kernels stay bit-identical to the reference expm:
//
// The reference multiplies by 16 (exact) before a square whenever the
// exponent bit is set and takes every remainder exactly; the square r * r is
// its only rounded step. So one pass per exponent bit, most significant first,
// computes x = round(r * r) * (bit ? 16 : 1) - the same rounded square, scaled
// exactly - and reduces it exactly: round(16 * r * r) mod a equals the
// reference's 16 * (round(r * r) mod a) mod a. Starting from r = 1 makes the
// leading zero bits of shorter exponents harmless (1 * 1 stays 1 mod a).
//
// The vector kernels form that x as r * (16 r), the factor 16 added to the
// binary exponent of r as an integer: r is a whole number of magnitude below
// 2^28, so 16 r is exact and r * (16 r) rounds to exactly 16 * round(r * r).
// A zero r turns into a tiny normal number (2^-1019), whose product with r is
// zero again, so the remainder is zero just as the reference's.
//
// The exact reduction: q = floor(x * inv) with inv slightly below 1 / a, so
// that q never exceeds floor(x / a) and falls short of it by at most one
// (x / a < 2^32, and inv is within 2^-49 of 1 / a). x - q * a is then an
// integer in [0, 2a), computed exactly (by a fused multiply-add, or in 64-bit
// integers), and one conditional subtraction of a finishes it.
//
// While a <= kLargestExactModulus every square of the reference is exact, so
// its result is the true 16^p mod a, and any exact arithmetic reaches it. The
// vector kernels then round the quotient to nearest and skip the subtraction:
// the remainder stays within a/2 + a/2^20 of zero, its square stays far below
// 2^53, and one final correction brings it into [0, a).

namespace quorvane::expm_kernels {

// Factor that pulls the rounded 1 / a safely below the true quotient.
inline constexpr double kInverseShrink = 1.0 - 0x1p-50;

// Largest modulus whose squares r * r (r < a) all stay below 2^53.
inline constexpr double kLargestExactModulus = 94906266.0;

inline int exponentBits(uint32_t orOfExponents) {
  return std::bit_width(orOfExponents);
}

void expmBlockPortable(const int32_t* p, const double* a, double* t, double* u, size_t count,
                       FractionPair& side);
void expmBlockAvx2(const int32_t* p, const double* a, double* t, double* u, size_t count,
                   FractionPair& side);
void expmBlockAvx512(const int32_t* p, const double* a, double* t, double* u, size_t count,
                     FractionPair& side);

}  // namespace quorvane::expm_kernels
