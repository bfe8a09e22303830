// The library's mix against ours on each instruction set, on a whole measure
// and on the lengths the mixdown and the step sequencer mix, with the
// speed-ups worked out from the same run.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "audio/mix_audio.h"
#include "platform/simd_level.h"
#include "score/audio_format.h"

namespace {

using quorvane::SimdLevel;

// A measure, a drum cell, the mixdown's chunk, typical hit lengths, a short one.
constexpr int64_t kLengths[] = {
    quorvane::kMeasureBytes, quorvane::kDrumCellBytes, quorvane::kChunkBytes, 16124, 1641, 64};
constexpr int kVolume = 64;

// Moderate material that never clips, whose mix at +volume then -volume
// returns to where it started, so every run sees the same numbers.
std::vector<uint8_t> music(size_t bytes, uint32_t seed) {
  std::mt19937 generator(seed);
  std::uniform_int_distribution<int> value(-6000, 6000);
  std::vector<uint8_t> data(bytes);
  for (size_t at = 0; at + 1 < bytes; at += 2) {
    const auto word = static_cast<int16_t>(value(generator));
    std::memcpy(&data[at], &word, 2);
  }
  return data;
}

template <typename Mix>
void runMix(benchmark::State& state, Mix mix) {
  const auto len = static_cast<uint32_t>(state.range(0));
  std::vector<uint8_t> dst = music(len, 1);
  const std::vector<uint8_t> src = music(len, 2);
  int volume = kVolume;
  for (auto _ : state) {
    mix(dst.data(), src.data(), len, volume);
    volume = -volume;
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * len);
}

void BM_Library(benchmark::State& state) {
  runMix(state, [](uint8_t* dst, const uint8_t* src, uint32_t len, int volume) {
    SDL_MixAudio(dst, src, len, volume);
  });
}

void BM_Level(benchmark::State& state) {
  const auto level = static_cast<SimdLevel>(state.range(1));
  runMix(state, [level](uint8_t* dst, const uint8_t* src, uint32_t len, int volume) {
    quorvane::mixAudio(level, dst, src, len, volume);
  });
}

constexpr SimdLevel kLevels[] = {SimdLevel::portable, SimdLevel::avx2, SimdLevel::avx512};

void registerBenchmarks() {
  for (int64_t len : kLengths) {
    benchmark::RegisterBenchmark("library", BM_Library)->Arg(len)->Unit(benchmark::kMicrosecond);
    for (SimdLevel level : kLevels) {
      if (!quorvane::simdLevelSupported(level)) continue;
      benchmark::RegisterBenchmark(quorvane::simdLevelName(level), BM_Level)
          ->Args({len, static_cast<int64_t>(level)})
          ->Unit(benchmark::kMicrosecond);
    }
  }
}

// Prints as usual and keeps the processor time per mix of every way and
// length: on a shared machine it varies less than the wall time.
class TableReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // With repetitions the median, reported after the runs, has the last word.
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (!median && (run.run_type != Run::RT_Iteration || run.iterations == 0)) continue;
      const int64_t len = std::stoll(run.run_name.args);
      microseconds[len][run.run_name.function_name] = run.GetAdjustedCPUTime();
    }
  }

  std::map<int64_t, std::map<std::string, double>> microseconds;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  registerBenchmarks();
  TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\nCPU microseconds per mix (speed-up over the library)\n%8s %10s", "bytes",
              "library");
  for (SimdLevel level : kLevels) std::printf(" %20s", quorvane::simdLevelName(level));
  std::printf("\n");
  for (const auto& [len, times] : reporter.microseconds) {
    const auto library = times.find("library");
    if (library == times.end()) continue;
    std::printf("%8lld %10.2f", static_cast<long long>(len), library->second);
    for (SimdLevel level : kLevels) {
      const auto ours = times.find(quorvane::simdLevelName(level));
      if (ours == times.end()) {
        std::printf(" %20s", "-");
      } else {
        std::printf(" %10.2f (%5.1fx)", ours->second, library->second / ours->second);
      }
    }
    std::printf("\n");
  }
  return 0;
}
