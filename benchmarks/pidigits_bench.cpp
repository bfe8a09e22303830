// Fast against reference digit arithmetic at positions up to the last one,
// with the speed-up worked out from the same run. The reference takes minutes
// at the top positions, so those run once.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "pidigits/digit_handoff.h"
#include "pidigits/digit_sums.h"
#include "pidigits/fast_series.h"

namespace {

using quorvane::DigitHandoff;

constexpr int32_t kPositions[] = {100001, 1000001, 4000001, quorvane::kHighestPiPosition};
// Reference runs at or above this position are measured once.
constexpr int32_t kSingleRunFrom = 1000001;
// Targets: the fast form within a second at the last position, and at least
// this many times faster than the reference everywhere.
constexpr double kMaxFastSeconds = 1.0;
constexpr double kMinSpeedUp = 50.0;

void computeDigits(benchmark::State& state, bool reference) {
  DigitHandoff handoff;
  handoff.useReferenceArithmetic = reference;
  for (auto _ : state) {
    handoff.newDigit = static_cast<int32_t>(state.range(0));
    quorvane::pi(&handoff);
    benchmark::DoNotOptimize(handoff.piValue);
  }
  state.SetLabel(handoff.newpiDigits);
}

void BM_Fast(benchmark::State& state) { computeDigits(state, false); }
void BM_Reference(benchmark::State& state) { computeDigits(state, true); }

// The fast sums with each instruction set this processor has.
void BM_FastLevel(benchmark::State& state) {
  const auto level = static_cast<quorvane::SimdLevel>(state.range(1));
  for (auto _ : state) {
    benchmark::DoNotOptimize(quorvane::fastSums(static_cast<int32_t>(state.range(0)) - 1, level));
  }
  state.SetLabel(quorvane::simdLevelName(level));
}

void registerBenchmarks() {
  for (int32_t position : kPositions) {
    benchmark::RegisterBenchmark("fast", BM_Fast)->Arg(position)->UseRealTime()->Unit(
        benchmark::kMillisecond);
  }
  for (quorvane::SimdLevel level : {quorvane::SimdLevel::portable, quorvane::SimdLevel::avx2,
                                    quorvane::SimdLevel::avx512}) {
    if (quorvane::simdLevelSupported(level)) {
      benchmark::RegisterBenchmark("fast_level", BM_FastLevel)
          ->Args({quorvane::kHighestPiPosition, static_cast<int64_t>(level)})
          ->Iterations(1)
          ->UseRealTime()
          ->Unit(benchmark::kMillisecond);
    }
  }
  for (int32_t position : kPositions) {
    auto* run = benchmark::RegisterBenchmark("reference", BM_Reference)
                    ->Arg(position)
                    ->UseRealTime()
                    ->Unit(benchmark::kMillisecond);
    if (position >= kSingleRunFrom) {
      run->Iterations(1);
    }
  }
}

// Prints as usual and keeps the wall time per run of every position, for the
// table at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      const std::string& name = run.run_name.function_name;
      const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
      const int32_t position = static_cast<int32_t>(std::stol(run.run_name.args));
      if (name == "fast") fastSeconds[position] = seconds;
      if (name == "reference") referenceSeconds[position] = seconds;
    }
  }

  std::map<int32_t, double> fastSeconds;
  std::map<int32_t, double> referenceSeconds;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  registerBenchmarks();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\n%10s %12s %14s %10s\n", "position", "fast (s)", "reference (s)", "speed-up");
  bool met = true;
  for (const auto& [position, fast] : reporter.fastSeconds) {
    const auto reference = reporter.referenceSeconds.find(position);
    if (reference == reporter.referenceSeconds.end()) continue;
    const double ratio = reference->second / fast;
    std::printf("%10d %12.4f %14.3f %9.0fx\n", position, fast, reference->second, ratio);
    met = met && ratio >= kMinSpeedUp;
  }
  const auto last = reporter.fastSeconds.find(quorvane::kHighestPiPosition);
  if (last != reporter.fastSeconds.end()) {
    std::printf("fast at %d: %.3f s (target %.1f s)\n", last->first, last->second,
                kMaxFastSeconds);
    met = met && last->second <= kMaxFastSeconds;
  }
  std::printf("targets %s\n", met ? "met" : "missed");
  return 0;
}
