// Follows a listener's decoded sound through a render of the song, from the
// place radio_match found for its start, and tells every jump in its place
// in the song: where in the listen it happened and by how many frames the
// song moved on (a positive jump skipped sound, a negative one repeated it).
// A glitch that leaves the place as it was (a lost frame's worth of noise at
// a join) is no jump, nor is the first second's placing. Also tells the longest stretch the
// listener heard silence where the song has sound. Both files are 16-bit stereo at 44100 Hz.
//
//   radio_jumps RENDER HEARD START_LAG
//
// Prints one line: "jumps N largest F silent_frames S at SECONDS:FRAMES,...".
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

// The mono sum of each frame.
std::vector<float> readMono(const char* path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
  std::vector<float> mono(bytes.size() / 4);
  for (size_t i = 0; i < mono.size(); ++i) {
    const auto sample = [&](size_t at) {
      return static_cast<float>(static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) |
                                                     static_cast<uint8_t>(bytes[at + 1]) << 8));
    };
    mono[i] = sample(4 * i) + sample(4 * i + 2);
  }
  return mono;
}

// The normalised correlation of heard[from, from + length) with the render
// from `lag` frames on; -2 where the render ends.
double correlation(const std::vector<float>& render, const std::vector<float>& heard, long lag,
                   size_t from, size_t length) {
  if (lag < 0 || static_cast<size_t>(lag) + from + length > render.size()) return -2;
  double dot = 0;
  double renderEnergy = 0;
  double heardEnergy = 0;
  for (size_t i = from; i < from + length; ++i) {
    const double r = render[static_cast<size_t>(lag) + i];
    const double h = heard[i];
    dot += r * h;
    renderEnergy += r * r;
    heardEnergy += h * h;
  }
  return dot / std::sqrt(std::max(renderEnergy * heardEnergy, 1e-9));
}

constexpr size_t kPiece = 1024;  // the stretch judged at a time
constexpr double kFits = 0.9;    // a piece this alike is in place
// What a new place is looked for with: seconds of it, as one beat sounds
// much like the next.
constexpr size_t kWindow = 2 * 44100;
// How far a jump may go: less than half a measure, as measures sound
// almost alike.
constexpr long kReach = 80000;
constexpr long kNear = 600;         // how far a small jump is looked for
constexpr size_t kCoarseStep = 16;  // the first search's step
constexpr float kQuiet = 64;        // a mono sum this small is silence

// The lag near `around` at which heard[from, from + kWindow) fits best: a
// coarse search, then every lag near the best few. Of nearly equal fits the
// one nearest `around` wins, as the song repeats its beats.
long search(const std::vector<float>& render, const std::vector<float>& heard, long around,
            size_t from, double& best) {
  const size_t length = std::min(kWindow, heard.size() - from);
  std::vector<std::pair<double, long>> coarse;
  for (long lag = around - kReach; lag <= around + kReach; lag += kCoarseStep) {
    double dot = 0;
    double renderEnergy = 0;
    double heardEnergy = 0;
    if (lag < 0 || static_cast<size_t>(lag) + from + length > render.size()) continue;
    for (size_t i = from; i < from + length; i += kCoarseStep) {
      const double r = render[static_cast<size_t>(lag) + i];
      dot += r * heard[i];
      renderEnergy += r * r;
      heardEnergy += double{heard[i]} * heard[i];
    }
    coarse.emplace_back(dot / std::sqrt(std::max(renderEnergy * heardEnergy, 1e-9)), lag);
  }
  std::sort(coarse.rbegin(), coarse.rend());
  if (coarse.size() > 16) coarse.resize(16);
  best = -2;
  long bestLag = around;
  for (const auto& [score, candidate] : coarse) {
    for (long lag = candidate - static_cast<long>(kCoarseStep);
         lag <= candidate + static_cast<long>(kCoarseStep); ++lag) {
      const double fit = correlation(render, heard, lag, from, length);
      const bool better =
          fit > best + 0.002 ||
          (fit > best - 0.002 && std::labs(lag - around) < std::labs(bestLag - around));
      if (better) {
        best = std::max(best, fit);
        bestLag = lag;
      }
    }
  }
  return bestLag;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: radio_jumps RENDER HEARD START_LAG\n");
    return 2;
  }
  const std::vector<float> render = readMono(argv[1]);
  const std::vector<float> heard = readMono(argv[2]);
  long lag = std::strtol(argv[3], nullptr, 10);
  std::string jumps;
  size_t count = 0;
  long largest = 0;
  size_t silent = 0;
  size_t longestSilent = 0;
  // radio_match places the start of a listen among measures that sound
  // almost alike; what moves before a second has fitted is that placing.
  size_t fitting = 0;
  constexpr size_t kPlaced = 44100;
  const auto record = [&](size_t at, long jump) {
    ++count;
    largest = std::labs(jump) > std::labs(largest) ? jump : largest;
    if (!jumps.empty()) jumps += ',';
    char text[64];
    std::snprintf(text, sizeof text, "%.2f:%+ld", static_cast<double>(at) / 44100, jump);
    jumps += text;
  };
  for (size_t at = 0; at + kPiece <= heard.size();) {
    // Silence heard where the song sounds.
    for (size_t i = at; i < at + kPiece; ++i) {
      const size_t r = static_cast<size_t>(std::max(0L, lag)) + i;
      const bool songSounds = r < render.size() && std::fabs(render[r]) > 4 * kQuiet;
      silent = std::fabs(heard[i]) < kQuiet && songSounds ? silent + 1 : 0;
      longestSilent = std::max(longestSilent, silent);
    }
    if (correlation(render, heard, lag, at, kPiece) >= kFits) {
      fitting += kPiece;
      // A small jump leaves a piece alike enough: every few pieces the lag
      // is looked for nearby, and one that fits clearly better is taken.
      if (at % (8 * kPiece) == 0 && at + 8 * kPiece <= heard.size()) {
        const double here = correlation(render, heard, lag, at, 8 * kPiece);
        long nearest = lag;
        double nearestFit = here;
        for (long near = lag - kNear; near <= lag + kNear; ++near) {
          const double fit = correlation(render, heard, near, at, 8 * kPiece);
          if (fit > nearestFit) nearestFit = fit, nearest = near;
        }
        if (nearest != lag && nearestFit > here + 0.01) {
          if (fitting > kPlaced) record(at, nearest - lag);
          lag = nearest;
        }
      }
      at += kPiece;
      continue;
    }
    // Out of place: a glitch if a piece soon after is in place again.
    size_t next = at + kPiece;
    bool backInPlace = false;
    for (int tries = 0; tries < 4 && next + kPiece <= heard.size(); ++tries, next += kPiece) {
      if (correlation(render, heard, lag, next, kPiece) >= kFits) {
        backInPlace = true;
        break;
      }
    }
    if (backInPlace) {
      at = next;
      continue;
    }
    // A new place, found a little after the disturbance.
    const size_t from = std::min(at + 2 * kPiece, heard.size() - kPiece);
    if (heard.size() - from < kWindow / 2) break;
    double fit = -2;
    const long found = search(render, heard, lag, from, fit);
    // A place that fits no better than the one held is no jump: the song
    // repeats itself closely enough for the search to wander.
    const size_t length = std::min(kWindow, heard.size() - from);
    if (fit < correlation(render, heard, lag, from, length) + 0.02) {
      at = from + kPiece;
      continue;
    }
    if (fit < kFits) {
      // Nothing fits here (a silence, say): look again further on.
      at = from + kPiece;
      continue;
    }
    if (found != lag && fitting > kPlaced) record(at, found - lag);
    lag = found;
    at = from;
  }
  std::printf("jumps %zu largest %ld silent_frames %zu at %s\n", count, largest, longestSilent,
              jumps.empty() ? "-" : jumps.c_str());
  return 0;
}
