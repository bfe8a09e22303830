#include <algorithm>

#include "pidigits/fast_expm_kernels.h"

namespace quorvane::expm_kernels {
namespace {

// Exponentiations advanced side by side, so that their chains overlap.
constexpr size_t kInterleaved = 4;

// Up to kInterleaved exponentiations in scalar code; the remainder is taken in
// 64-bit integers, so no fused multiply-add is needed.
void expmFew(const int32_t* p, const double* a, double* t, double* u, size_t count,
             FractionPair& side) {
  uint64_t modulus[kInterleaved];
  double inverse[kInterleaved];
  double r[kInterleaved];
  uint32_t allBits = 0;
  for (size_t i = 0; i < count; ++i) {
    modulus[i] = static_cast<uint64_t>(a[i]);
    inverse[i] = (1.0 / a[i]) * kInverseShrink;
    r[i] = 1.0;
    allBits |= static_cast<uint32_t>(p[i]);
  }
  for (int bit = exponentBits(allBits) - 1; bit >= 0; --bit) {
    side.advance(1);
    for (size_t i = 0; i < count; ++i) {
      const double x = r[i] * r[i] * (((p[i] >> bit) & 1) ? 16.0 : 1.0);
      // The quotient is non-negative and below 2^32: truncation is its floor.
      const uint64_t q = static_cast<uint64_t>(x * inverse[i]);
      uint64_t remainder = static_cast<uint64_t>(x) - q * modulus[i];
      if (remainder >= modulus[i]) {
        remainder -= modulus[i];
      }
      r[i] = static_cast<double>(remainder);
    }
  }
  for (size_t i = 0; i < count; ++i) {
    t[i] = r[i];
    u[i] = t[i] / a[i];
  }
}

}  // namespace

void expmBlockPortable(const int32_t* p, const double* a, double* t, double* u, size_t count,
                       FractionPair& side) {
  for (size_t i = 0; i < count; i += kInterleaved) {
    const size_t few = std::min(kInterleaved, count - i);
    expmFew(p + i, a + i, t + i, u + i, few, side);
  }
}

}  // namespace quorvane::expm_kernels
