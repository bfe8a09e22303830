#pragma once
#include <cstdint>
#include <span>

namespace quorvane {

// The digit arithmetic in its reference form: plain binary64, one rounding per
// operation, fmod for every remainder. The seeds of the song are defined by
// exactly these operations, so every faster form is checked against them.

// Number of entries of the power-of-two table used by expm: 2^0 .. 2^24.
inline constexpr int kPowerTableSize = 25;

// Last tail term of a sum: the first one not above this is still added.
inline constexpr double kTailThreshold = 1e-17;

// 16^p mod a as an integer-valued double, for integer-valued 1 <= p <= 2^24
// and a >= 1, by left-to-right binary exponentiation.
// Any thread.
double expm(double p, double a);

// The table of powers of two that expm fills on its first call. All zero
// before that call; never written again after it.
// Any thread.
std::span<const double, kPowerTableSize> expmPowerTable();

// Fractional part of sum over k >= 0 of 16^(n-k) / (8k + m), in [0, 1).
// Any thread.
double series(int m, int32_t n);

// The tail of that sum (terms k >= n), continuing from the head value s.
// Any thread.
double seriesTail(int m, int32_t n, double s);

}  // namespace quorvane
