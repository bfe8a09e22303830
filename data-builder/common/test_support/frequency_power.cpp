/*
 * Gives the power spectrum of a block of stereo frames and the share of it that lies in a band.
 * The block is summed to mono, windowed and transformed in place, and bandShare must be given the
 * same size that made the spectrum, or its bin frequencies are wrong.
 */
#include "common/test_support/frequency_power.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace quorvane::data {
namespace {

void fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  // Puts the input in bit-reversed order, which the in-place butterflies below rely on. With 8
  // entries, 1 swaps with 4 and 3 with 6; testing i < j keeps a pair from being swapped back.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> w =
        std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(len));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> wk = 1;
      for (size_t k = 0; k < len / 2; ++k) {
        const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * wk;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        wk *= w;
      }
    }
  }
}

}  // namespace

std::vector<double> powerSpectrum(const std::vector<int16_t>& samples, size_t firstFrame,
                                  size_t size) {
  std::vector<std::complex<double>> block(size);
  for (size_t i = 0; i < size; ++i) {
    const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) /
                                               static_cast<double>(size));
    const size_t f = firstFrame + i;
    block[i] = window * (static_cast<double>(samples[2 * f]) + samples[2 * f + 1]);
  }
  fft(block);
  // The input is real, so the upper half of the bins only mirrors the lower.
  std::vector<double> power(size / 2);
  for (size_t k = 0; k < power.size(); ++k) power[k] = std::norm(block[k]);
  return power;
}

double bandShare(const std::vector<double>& power, size_t size, double lowHz, double highHz) {
  double in = 0, all = 0;
  // Bin 0 is left out so that a constant offset does not count as power.
  for (size_t k = 1; k < power.size(); ++k) {
    const double hz = static_cast<double>(k) * kAnalysisRate / static_cast<double>(size);
    all += power[k];
    if (hz >= lowHz && hz < highHz) in += power[k];
  }
  return all > 0 ? in / all : 0;
}

}  // namespace quorvane::data
