/*
 * Instantiates the shared run templates with plain doubles standing in for vectors, giving the
 * kernels that need no special instructions. The exact step and the exponentiation pass convert
 * their operands to integers for the remainder and hand back a double in [0, a), which the
 * templates divide by a to get the quotients they add up.
 */
#include <cstddef>
#include <cstdint>
#include <utility>

#include "pidigits/digit_run_kernels.h"
#include "pidigits/fast_expm_kernels.h"

namespace quorvane::run_kernels {
namespace {

// One term at a time; remainders in 64-bit integers, so no fused
// multiply-add is needed.
struct PortableLanes {
  static constexpr size_t kStepGroup = 4;
  static constexpr size_t kWidth = 1;
  using Real = double;
  using Mask = bool;
  using Exponent = int32_t;

  static Real load(const double* from) { return *from; }
  static Real broadcast(double x) { return x; }
  static void store(double* to, Real x) { *to = x; }
  static Real div(Real x, Real a) { return x / a; }
  static Real inverse(Real a) { return (1.0 / a) * expm_kernels::kInverseShrink; }
  static Exponent loadExponents(const int32_t* from) { return *from; }
  static Mask bitOf(Exponent e, int bit) { return ((e >> bit) & 1) != 0; }
  static Mask invert(Mask m) { return !m; }
  static Real select(Mask m, Real ifSet, Real ifClear) { return m ? ifSet : ifClear; }

  // Since r < a, one subtraction is enough when the shrunken inverse leaves the quotient one
  // short: with r = 3, a = 9 and the bit clear, x = 9 may give q = 0 and remainder 9, which
  // becomes 0.
  static Real pass(Real r, Mask sixteen, Real a, Real inverse) {
    const double x = r * r * (sixteen ? 16.0 : 1.0);
    // The quotient is non-negative and below 2^32: truncation is its floor.
    const uint64_t modulus = static_cast<uint64_t>(a);
    const uint64_t q = static_cast<uint64_t>(x * inverse);
    uint64_t remainder = static_cast<uint64_t>(x) - q * modulus;
    if (remainder >= modulus) {
      remainder -= modulus;
    }
    return static_cast<double>(remainder);
  }

  // Both operands are in [0, 1), so one subtraction brings the sum back: 0.75 + 0.5 gives 0.25.
  static Real addFractions(Real s, Real u) {
    s = s + u;
    return s >= 1.0 ? s - 1.0 : s;
  }
  static void transpose(Real*) {}

  // 2^32 is 16^8, the move to the next position; for a = 9 the factor is 4.
  static Real stepFactor(Real a, Real) {
    return static_cast<double>((uint64_t{1} << 32) % static_cast<uint64_t>(a));
  }
  static Real step(Real t, Real factor, Real a, Real) {
    return static_cast<double>(static_cast<uint64_t>(t) * static_cast<uint64_t>(factor) %
                               static_cast<uint64_t>(a));
  }
  // The integer remainder of step is never negative, so nothing has to be added.
  static Real canonical(Real t, Real) { return t; }
};

}  // namespace
}  // namespace quorvane::run_kernels

#include "pidigits/digit_run_lanes.h"

namespace quorvane::run_kernels {

void stepQuotientsPortable(const RunTerms& terms, const double* t0, double* u, size_t uStride) {
  stepQuotients<PortableLanes>(terms, t0, u, uStride);
}

void stepSumsPortable(const RunTerms& terms, const double* t0, double* sums) {
  // With one lane the only power is 1 and the stride is the step factor itself.
  stepSums<PortableLanes>(terms, t0, sums);
}

void treeTermsPortable(const RunTerms& terms, const double* top0, const double* top1,
                       double* scratch, double* u, size_t uStride) {
  treeTerms<PortableLanes>(terms, top0, top1, scratch, u, uStride);
}

void addQuotientsPortable(const double* u, size_t uStride, size_t terms, int32_t positions,
                          double* sums) {
  // At width 1 the vector loop takes every term, leaving none for the scalar tail.
  addQuotients<PortableLanes>(u, uStride, terms, positions, sums);
}

}  // namespace quorvane::run_kernels
