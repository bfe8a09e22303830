// The digits of runs of positions eight apart, side by side in one run: each
// position on its own (fastSums, as the song asks for them one at a time)
// against the run computed together (runSums), with the widest instruction
// set here, or the one named as the first argument. Prints the cost per
// position, wall clock and processor time, and whether every sum agrees.
// Meant for two cores: taskset -c 0,1 build/benchmarks/digit_run_bench
#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "pidigits/digit_run.h"
#include "pidigits/digit_sums.h"
#include "pidigits/fast_series.h"
#include "platform/simd_level.h"

namespace {

using quorvane::DigitSums;
using quorvane::SimdLevel;

// Song positions (n + 1) where the runs start, and the run lengths.
constexpr int32_t kStarts[] = {100001, 10000001, 16000001};
constexpr int32_t kCounts[] = {9, 113};

struct Cost {
  double wall = 0;  // seconds per position
  double cpu = 0;
};

double processSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The cheapest of a few tries (one when a try takes long), per position.
template <class Work>
Cost measure(int32_t count, Work work) {
  Cost best{1e30, 1e30};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  for (int tries = 0; tries < 5 && (tries == 0 || std::chrono::steady_clock::now() < deadline);
       ++tries) {
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = processSeconds();
    work();
    const double cpu = processSeconds() - cpuStart;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    best.wall = std::min(best.wall, wall / count);
    best.cpu = std::min(best.cpu, cpu / count);
  }
  return best;
}

SimdLevel levelNamed(const std::string& name) {
  for (SimdLevel level : {SimdLevel::portable, SimdLevel::avx2, SimdLevel::avx512}) {
    if (name == quorvane::simdLevelName(level) && quorvane::simdLevelSupported(level)) {
      return level;
    }
  }
  std::fprintf(stderr, "digit_run_bench: \"%s\" is no instruction set this processor has\n",
               name.c_str());
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  const SimdLevel level = argc > 1 ? levelNamed(argv[1]) : quorvane::bestSimdLevel();
  std::printf("digits of runs of positions eight apart, %s, cost per position\n",
              quorvane::simdLevelName(level));
  std::printf("%10s %5s %14s %10s %14s %10s %9s %9s %6s\n", "position", "run", "single (ms)",
              "cpu (ms)", "run (ms)", "cpu (ms)", "speed-up", "cpu", "same");
  for (int32_t start : kStarts) {
    for (int32_t count : kCounts) {
      const int32_t n = start - 1;
      std::vector<DigitSums> single(static_cast<size_t>(count));
      std::vector<DigitSums> run(static_cast<size_t>(count));
      const Cost before = measure(count, [&] {
        for (int32_t j = 0; j < count; ++j) {
          single[static_cast<size_t>(j)] = quorvane::fastSums(n + quorvane::kRunStride * j, level);
        }
      });
      const Cost now = measure(count, [&] { quorvane::runSums(n, count, level, run.data()); });
      bool same = true;
      for (int32_t j = 0; j < count; ++j) {
        for (int i = 0; i < quorvane::kSeriesCount; ++i) {
          same = same && std::bit_cast<uint64_t>(single[static_cast<size_t>(j)].s[i]) ==
                             std::bit_cast<uint64_t>(run[static_cast<size_t>(j)].s[i]);
        }
      }
      std::printf("%10d %5d %14.3f %10.3f %14.3f %10.3f %8.2fx %8.2fx %6s\n", start, count,
                  1e3 * before.wall, 1e3 * before.cpu, 1e3 * now.wall, 1e3 * now.cpu,
                  before.wall / now.wall, before.cpu / now.cpu, same ? "yes" : "NO");
      std::fflush(stdout);
    }
  }
  return 0;
}
