// Finds where a listener's decoded sound sits inside a render of the song
// and how close it is: the frame of the render it starts at, the correlation
// and the signal-to-noise ratio over the overlap, and whether every frame of
// it is identical (a lossless stream). Both files are 16-bit stereo at
// 44100 Hz, little-endian.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<int16_t> readSamples(const char* path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
  std::vector<int16_t> samples(bytes.size() / 4 * 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                      static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
  }
  return samples;
}

// The mono sum, averaged over blocks of `factor` frames.
std::vector<float> coarse(const std::vector<int16_t>& samples, size_t factor) {
  std::vector<float> out(samples.size() / 2 / factor);
  for (size_t i = 0; i < out.size(); ++i) {
    float sum = 0;
    for (size_t j = 0; j < factor; ++j) {
      sum += static_cast<float>(samples[2 * (i * factor + j)]) +
             static_cast<float>(samples[2 * (i * factor + j) + 1]);
    }
    out[i] = sum / static_cast<float>(factor);
  }
  return out;
}

// The lag of `part` inside `whole` with the highest normalised correlation,
// looked for among `lags` (all when empty).
size_t bestLag(const std::vector<float>& whole, const std::vector<float>& part, size_t first,
               size_t last) {
  double best = -2;
  size_t bestAt = first;
  double partEnergy = 0;
  for (float v : part) partEnergy += double{v} * v;
  for (size_t lag = first; lag <= last && lag + part.size() <= whole.size(); ++lag) {
    double dot = 0;
    double energy = 0;
    for (size_t i = 0; i < part.size(); ++i) {
      dot += double{whole[lag + i]} * part[i];
      energy += double{whole[lag + i]} * whole[lag + i];
    }
    const double score = dot / std::sqrt(std::max(energy * partEnergy, 1e-9));
    if (score > best) {
      best = score;
      bestAt = lag;
    }
  }
  return bestAt;
}

}  // namespace

struct Fit {
  size_t lag = 0;
  double correlation = -2;
  double snr = -1e9;
  size_t differing = 0;
  size_t frames = 0;
};

// How well `heard` matches `render` from frame `lag` on, over `frames` frames
// of `heard` from `first`.
Fit fitAt(const std::vector<int16_t>& render, const std::vector<int16_t>& heard, size_t lag,
          size_t first, size_t frames) {
  Fit fit;
  fit.lag = lag;
  fit.frames = std::min({frames, heard.size() / 2 - first, render.size() / 2 - lag - first});
  double signal = 0;
  double noise = 0;
  double heardEnergy = 0;
  double dot = 0;
  for (size_t i = 2 * first; i < 2 * (first + fit.frames); ++i) {
    const double r = render[2 * lag + i];
    const double h = heard[i];
    signal += r * r;
    heardEnergy += h * h;
    dot += r * h;
    noise += (r - h) * (r - h);
    fit.differing += r != h;
  }
  fit.correlation = dot / std::sqrt(std::max(signal * heardEnergy, 1e-9));
  fit.snr = 10 * std::log10(std::max(signal, 1.0) / std::max(noise, 1e-9));
  return fit;
}

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) {
    std::fprintf(stderr, "usage: radio_match RENDER LISTENED [FIRST_LAG LAST_LAG]\n");
    return 2;
  }
  const std::vector<int16_t> render = readSamples(argv[1]);
  const std::vector<int16_t> heard = readSamples(argv[2]);
  const size_t heardFrames = heard.size() / 2;
  if (heardFrames < 44100 || render.size() < heard.size()) {
    std::fprintf(stderr, "radio_match: %zu frames heard, %zu rendered: too short\n", heardFrames,
                 render.size() / 2);
    return 1;
  }
  // The song repeats itself from measure to measure almost exactly, so the
  // coarse search keeps its best few lags, and each is refined and judged on
  // the whole overlap.
  constexpr size_t kFactor = 16;
  const std::vector<float> renderCoarse = coarse(render, kFactor);
  std::vector<float> heardCoarse = coarse(heard, kFactor);
  // The coarse search looks at the first eight seconds only, which place a
  // listen well enough; the candidates are then judged on the whole of it.
  heardCoarse.resize(std::min(heardCoarse.size(), size_t{8 * 44100} / kFactor));
  std::vector<std::pair<double, size_t>> scores;
  double heardEnergy = 0;
  for (float v : heardCoarse) heardEnergy += double{v} * v;
  // Where to look, in frames of the render: all of it unless told.
  const size_t firstLag = argc == 5 ? std::strtoul(argv[3], nullptr, 10) / kFactor : 0;
  const size_t lastLag = argc == 5 ? std::strtoul(argv[4], nullptr, 10) / kFactor : render.size();
  for (size_t lag = firstLag; lag <= lastLag && lag + heardCoarse.size() <= renderCoarse.size();
       ++lag) {
    double dot = 0;
    double energy = 0;
    for (size_t i = 0; i < heardCoarse.size(); ++i) {
      dot += double{renderCoarse[lag + i]} * heardCoarse[i];
      energy += double{renderCoarse[lag + i]} * renderCoarse[lag + i];
    }
    scores.emplace_back(dot / std::sqrt(std::max(energy * heardEnergy, 1e-9)), lag);
  }
  // Peaks only: a lag whose score no neighbour within 64 coarse steps beats.
  std::vector<std::pair<double, size_t>> peaks;
  constexpr size_t kNeighbourhood = 64;
  for (size_t i = 0; i < scores.size(); ++i) {
    const size_t from = i > kNeighbourhood ? i - kNeighbourhood : 0;
    const size_t to = std::min(scores.size(), i + kNeighbourhood + 1);
    bool peak = true;
    for (size_t j = from; j < to && peak; ++j) peak = scores[j].first <= scores[i].first;
    if (peak) peaks.push_back(scores[i]);
  }
  std::sort(peaks.rbegin(), peaks.rend());
  if (peaks.size() > 24) peaks.resize(24);
  std::vector<float> renderMono(render.size() / 2);
  std::vector<float> heardMono(std::min<size_t>(heardFrames, 2 * 44100));
  for (size_t i = 0; i < renderMono.size(); ++i) {
    renderMono[i] = static_cast<float>(render[2 * i]) + static_cast<float>(render[2 * i + 1]);
  }
  for (size_t i = 0; i < heardMono.size(); ++i) {
    heardMono[i] = static_cast<float>(heard[2 * i]) + static_cast<float>(heard[2 * i + 1]);
  }
  std::vector<Fit> fits;
  for (const auto& [score, candidate] : peaks) {
    const size_t center = candidate * kFactor;
    const size_t lag =
        bestLag(renderMono, heardMono, center > 2 * kFactor ? center - 2 * kFactor : 0,
                center + 2 * kFactor);
    fits.push_back(fitAt(render, heard, lag, 0, heardFrames));
  }
  std::sort(fits.begin(), fits.end(), [](const Fit& a, const Fit& b) { return a.snr > b.snr; });
  // Each second aligned on its own near the whole's lag: a decoder that
  // loses or repeats frames anywhere in the stream shows here, as a second
  // whose place in the render moves against the first second's. The reach
  // spans many such losses, which add up over a listen, and the uncertainty
  // of a whole's lag that they blur; for the same reason the best few wholes
  // are judged by their seconds, not the whole's fit.
  struct Seconds {
    double median = -1;
    double worst = -1;
    long longestShift = 0;
    long drift = 0;      // the last second's shift less the first's
    long spread = 0;     // the largest shift less the smallest
    std::string shifts;  // each second's, for the log
  };
  auto judgeSeconds = [&](const Fit& whole) {
    std::vector<double> correlations;
    std::vector<long> shifts;
    Seconds seconds;
    // A quarter of a second places a second well enough; the reach holds
    // sixteen lost Vorbis joins' worth of drift.
    constexpr size_t kPiece = 11025;
    constexpr size_t kReach = 2048;
    for (size_t first = 0; first + 44100 <= whole.frames; first += 44100) {
      std::vector<float> piece(kPiece);
      for (size_t i = 0; i < piece.size(); ++i) {
        piece[i] = static_cast<float>(heard[2 * (first + i)]) +
                   static_cast<float>(heard[2 * (first + i) + 1]);
      }
      const size_t at = whole.lag + first;
      const size_t lag = bestLag(renderMono, piece, at > kReach ? at - kReach : 0, at + kReach);
      correlations.push_back(fitAt(render, heard, lag - first, first, 44100).correlation);
      shifts.push_back(static_cast<long>(lag) - static_cast<long>(at));
      if (!seconds.shifts.empty()) seconds.shifts += ',';
      seconds.shifts += std::to_string(shifts.back());
      seconds.longestShift = std::max(seconds.longestShift, std::labs(shifts.back()));
    }
    if (!shifts.empty()) {
      seconds.drift = shifts.back() - shifts.front();
      const auto [least, most] = std::minmax_element(shifts.begin(), shifts.end());
      seconds.spread = *most - *least;
    }
    std::sort(correlations.begin(), correlations.end());
    if (!correlations.empty()) {
      seconds.worst = correlations.front();
      seconds.median = correlations[correlations.size() / 2];
    }
    return seconds;
  };
  constexpr size_t kWholesJudged = 3;
  Fit best;
  Seconds bestSeconds;
  for (size_t i = 0; i < std::min(kWholesJudged, fits.size()); ++i) {
    const Seconds seconds = judgeSeconds(fits[i]);
    if (i == 0 || seconds.median > bestSeconds.median) {
      best = fits[i];
      bestSeconds = seconds;
    }
  }
  const double medianSecond = bestSeconds.median;
  const double worstSecond = bestSeconds.worst;
  const long longestShift = bestSeconds.longestShift;
  std::printf(
      "lag %zu frames %zu correlation %.4f snr %.1f differing %zu median_second %.4f "
      "worst_second %.4f longest_shift %ld drift %ld spread %ld shifts %s\n",
      best.lag, best.frames, best.correlation, best.snr, best.differing, medianSecond, worstSecond,
      longestShift, bestSeconds.drift, bestSeconds.spread, bestSeconds.shifts.c_str());
  return 0;
}
