#pragma once
#include <cstddef>
#include <cstdint>

namespace quorvane {

// Two running sums side by side in one register.
using SumPair = double __attribute__((vector_size(16)));
using SumPairMask = int64_t __attribute__((vector_size(16)));

// s = s + u, then s = s - floor(s), in each lane. Both s and u lie in [0, 1),
// so the sum is in [0, 2): floor is 0 or 1, subtracting 1 is exact and
// subtracting 0 changes nothing. The 1 is picked by a mask rather than a
// branch, which the processor would guess wrong about half the time.
inline SumPair addFractions(SumPair s, SumPair u) {
  s = s + u;
  const SumPairMask atLeastOne = s >= 1.0;
  const SumPair one = {1.0, 1.0};
  return s - reinterpret_cast<SumPair>(atLeastOne & reinterpret_cast<SumPairMask>(one));
}

// Two fractional sums and the terms still to be added to them, strictly in
// order. Each term is a serial chain of a few cycles, so the exponentiation
// kernels take a few in every pass: the chain then runs beside their
// arithmetic instead of after it.
struct FractionPair {
  SumPair sums{};
  const double* first = nullptr;   // terms of sums[0]
  const double* second = nullptr;  // terms of sums[1]
  size_t next = 0;
  size_t end = 0;

  // Adds up to steps more terms.
  void advance(size_t steps) {
    for (size_t taken = 0; taken < steps && next < end; ++taken, ++next) {
      sums = addFractions(sums, SumPair{first[next], second[next]});
    }
  }

  // Adds every term still pending.
  void finish() { advance(end - next); }
};

}  // namespace quorvane
