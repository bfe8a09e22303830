/*
 * Folds the spectrum of a recording into twelve pitch classes and finds the pentatonic scale that
 * fits them best. Power is added up over consecutive blocks before it is normalised, so loud
 * passages weigh more than quiet ones.
 */
#include "common/test_support/pitch_chroma.h"

#include <cmath>

#include "common/test_support/frequency_power.h"

namespace quorvane::data {
namespace {

constexpr size_t kFftSize = 8192;  // 5.4 Hz bins: semitones apart from 100 Hz up
constexpr double kLowHz = 100.0;
constexpr double kHighHz = 2000.0;
constexpr int kPentatonic[] = {0, 3, 5, 7, 10};

}  // namespace

std::array<double, 12> pitchChroma(const std::vector<int16_t>& samples) {
  std::array<double, 12> chroma{};
  const size_t frames = samples.size() / 2;
  // Blocks do not overlap and a shorter remainder is ignored; under 8192 frames the result is all
  // zeros.
  for (size_t start = 0; start + kFftSize <= frames; start += kFftSize) {
    const std::vector<double> power = powerSpectrum(samples, start, kFftSize);
    for (size_t bin = 1; bin < power.size(); ++bin) {
      const double hz = static_cast<double>(bin) * kAnalysisRate / kFftSize;
      if (hz < kLowHz || hz > kHighHz) continue;
      // Rounds to the nearest MIDI note: 440 Hz gives 69, and 69 % 12 is 9, the class of A.
      const long midi = std::lround(69 + 12 * std::log2(hz / 440.0));
      chroma[static_cast<size_t>(midi % 12)] += power[bin];
    }
  }
  double sum = 0;
  for (double c : chroma) sum += c;
  for (double& c : chroma) c = sum > 0 ? c / sum : 0;
  return chroma;
}

double pentatonicShare(const std::array<double, 12>& chroma, int root) {
  double share = 0;
  for (int s : kPentatonic) share += chroma[static_cast<size_t>((root + s) % 12)];
  return share;
}

int bestPentatonicRoot(const std::array<double, 12>& chroma) {
  int best = 0;
  for (int root = 1; root < 12; ++root) {
    // The strict comparison keeps the lower root on a tie.
    if (pentatonicShare(chroma, root) > pentatonicShare(chroma, best)) best = root;
  }
  return best;
}

}  // namespace quorvane::data
