#include "pidigits/bbp_reference.h"

#include <cmath>
#include <mutex>

namespace quorvane {
namespace {

double tp[kPowerTableSize];  // zero until the first expm call
std::once_flag tpFilled;

void fillPowerTable() {
  tp[0] = 1.0;
  for (int i = 1; i < kPowerTableSize; ++i) {
    tp[i] = tp[i - 1] + tp[i - 1];
  }
}

}  // namespace

std::span<const double, kPowerTableSize> expmPowerTable() {
  return std::span<const double, kPowerTableSize>(tp);
}

double expm(double p, double a) {
  // Only one digit worker runs at a time, but a once-flag keeps the fill
  // race-free even if two threads ever call this together.
  std::call_once(tpFilled, fillPowerTable);
  if (a == 1.0) {
    return 0.0;
  }
  int i = 0;
  while (i < kPowerTableSize && tp[i] <= p) {
    ++i;
  }
  if (i == 0) {
    return std::fmod(1.0, a);  // p < 1 has no table entry below it; 16^0 = 1
  }
  double pt = tp[i - 1];
  double p1 = p;
  double r = 1.0;
  while (pt >= 1.0) {
    if (p1 >= pt) {
      r = std::fmod(16.0 * r, a);
      p1 = p1 - pt;
    }
    pt = 0.5 * pt;
    if (pt >= 1.0) {
      r = std::fmod(r * r, a);
    }
  }
  return std::fmod(r, a);
}

double seriesTail(int m, int32_t n, double s) {
  double q = 16.0;
  double u = 1.0;
  for (int32_t k = n; u > kTailThreshold; ++k) {
    double a = 8.0 * k + m;
    q = q / 16.0;
    u = q / a;
    s = s + u;
    s = s - std::floor(s);
  }
  return s;
}

double series(int m, int32_t n) {
  double s = 0.0;
  for (int32_t k = 0; k < n; ++k) {
    double a = static_cast<double>(8 * k + m);
    double p = static_cast<double>(n - k);
    double t = expm(p, a);
    s = s + t / a;
    s = s - std::floor(s);
  }
  return seriesTail(m, n, s);
}

}  // namespace quorvane
