#include "pidigits/fast_expm_kernels.h"

namespace quorvane::expm_kernels {
namespace {

// One exponentiation in scalar code; the remainder is taken in 64-bit
// integers, so no fused multiply-add is needed.
double expmOne(int32_t p, double a) {
  const uint64_t modulus = static_cast<uint64_t>(a);
  const double inverse = (1.0 / a) * kInverseShrink;
  double r = 1.0;
  for (int bit = exponentBits(static_cast<uint32_t>(p)) - 1; bit >= 0; --bit) {
    double x = r * r;
    if ((p >> bit) & 1) {
      x = x * 16.0;
    }
    // The quotient is non-negative and below 2^32: truncation is its floor.
    const uint64_t q = static_cast<uint64_t>(x * inverse);
    uint64_t remainder = static_cast<uint64_t>(x) - q * modulus;
    if (remainder >= modulus) {
      remainder -= modulus;
    }
    r = static_cast<double>(remainder);
  }
  return r;
}

}  // namespace

void expmBlockPortable(const int32_t* p, const double* a, double* t, double* u, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    t[i] = expmOne(p[i], a[i]);
    u[i] = t[i] / a[i];
  }
}

}  // namespace quorvane::expm_kernels
