// The song on the real data set: the main thread's work per measure, the
// offline render, and the start-up from a stored position until the first
// sound. The data directory comes from --data=DIR or the QV_DATA variable.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "editions/edition.h"
#include "offline/offline_host.h"
#include "offline/offline_song.h"
#include "score/audio_format.h"
#include "song/engine.h"
#include "song/position_store.h"
#include "song/song_driver.h"

namespace quorvane {
namespace {

using Clock = std::chrono::steady_clock;

std::string dataDirectory;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs started threads inline but keeps their time apart: in the program they
// run beside the main thread, so it is not the main thread's work.
class TimedInlineHost : public OfflineHost {
 public:
  void startThread(ThreadEntry entry, void* arg) override {
    const Clock::time_point start = Clock::now();
    OfflineHost::startThread(entry, arg);
    threadSeconds += secondsSince(start);
  }
  double threadSeconds = 0;
};

// Real threads and real sleeps, as the program has them.
class ThreadedHost : public OfflineHost {
 public:
  ~ThreadedHost() override { joinAll(); }
  void startThread(ThreadEntry entry, void* arg) override {
    ++threadsStarted;
    threads_.emplace_back(entry, arg);
  }
  void delay(uint32_t milliseconds) override {
    OfflineHost::delay(milliseconds);
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
  void joinAll() {
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
  }

 private:
  std::vector<std::thread> threads_;
};

template <typename Host>
struct Song {
  explicit Song(int32_t start)
      : positions(start, start), engine(host, currentEdition(), positions, dataDirectory) {}
  Host host;
  MemoryPositionStore positions;
  Engine engine;
};

// Every measure of ten sections in turn, as the callback would hand them on;
// the counters give the median and the worst measure in milliseconds.
void BM_MeasureWork(benchmark::State& state) {
  constexpr uint32_t kMeasures = 10 * kMeasuresPerSection;
  std::vector<double> milliseconds;
  for (auto _ : state) {
    state.PauseTiming();
    Song<TimedInlineHost> song(1);
    if (!startOfflineSong(song.engine)) {
      state.SkipWithError("the data directory has no drum kit");
      return;
    }
    state.ResumeTiming();
    for (uint32_t m = 1; m <= kMeasures; ++m) {
      song.engine.transport().startAt(m);
      const double threadsBefore = song.host.threadSeconds;
      const Clock::time_point start = Clock::now();
      prepareMeasure(song.engine);
      const double seconds = secondsSince(start) - (song.host.threadSeconds - threadsBefore);
      milliseconds.push_back(seconds * 1000.0);
    }
  }
  std::sort(milliseconds.begin(), milliseconds.end());
  state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
  state.counters["p99_ms"] = milliseconds[milliseconds.size() * 99 / 100];
  state.counters["worst_ms"] = milliseconds.back();
  state.counters["measures"] = static_cast<double>(milliseconds.size());
}
BENCHMARK(BM_MeasureWork)->Unit(benchmark::kSecond)->Iterations(1);

// The render of measures from the start, digits and loaders included;
// "realtime_x" is song time over render time.
void BM_Render(benchmark::State& state) {
  const auto measures = static_cast<uint32_t>(state.range(0));
  double seconds = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    Song<OfflineHost> song(1);
    if (!startOfflineSong(song.engine)) {
      state.SkipWithError("the data directory has no drum kit");
      return;
    }
    uint64_t checksum = 0;
    playOffline(song.engine, song.host, measures, [&checksum](const uint8_t* bytes, size_t size) {
      checksum += bytes[size - 1];
      return true;
    });
    benchmark::DoNotOptimize(checksum);
    seconds += secondsSince(start);
  }
  const double songSeconds = measures * 4.0 * static_cast<double>(state.iterations());
  state.counters["realtime_x"] = songSeconds / seconds;
}
BENCHMARK(BM_Render)->Arg(900)->Unit(benchmark::kSecond)->Iterations(1);

// From the start of the program's song work with a stored position until the
// device first plays, with the digit worker and the loaders on threads.
void BM_StartUpToFirstSound(benchmark::State& state) {
  const auto stored = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    Song<ThreadedHost> song(stored);
    const Clock::time_point start = Clock::now();
    if (!loadStartMaterial(song.engine)) {
      state.SkipWithError("the data directory has no drum kit");
      return;
    }
    startSong(song.engine);
    while (song.host.paused) mainLoopStep(song.engine);
    state.SetIterationTime(secondsSince(start));
    song.host.joinAll();
  }
}
BENCHMARK(BM_StartUpToFirstSound)
    ->Arg(100000)
    ->Arg(16000000)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
}  // namespace quorvane

int main(int argc, char** argv) {
  constexpr const char* kDataFlag = "--data=";
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], kDataFlag, std::strlen(kDataFlag)) == 0) {
      quorvane::dataDirectory = argv[i] + std::strlen(kDataFlag);
    } else {
      args.push_back(argv[i]);
    }
  }
  if (quorvane::dataDirectory.empty()) {
    const char* fromEnvironment = std::getenv("QV_DATA");
    if (fromEnvironment == nullptr) {
      std::fputs("song_bench: give the data directory with --data=DIR or QV_DATA\n", stderr);
      return 2;
    }
    quorvane::dataDirectory = fromEnvironment;
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
