// The per-measure costs of the sound engine: the mixdown with its reverb and
// the renders of single layers, on material made here.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "audio/mixdown.h"
#include "audio/reverb.h"
#include "platform/simd_level.h"
#include "score/audio_format.h"
#include "sequencer/drum_voices.h"
#include "sequencer/step_sequencer.h"
#include "testing/sequencer_fixture.h"

namespace quorvane {
namespace {

constexpr int kLiveSlots = 26;  // every slot but the scratch slot
constexpr uint32_t kSampleBytes = 6000000;
constexpr uint32_t kKitBytes = 80 * kDrumCellBytes;

// Noise at a moderate level, like mixed music material.
std::vector<uint8_t> noise(uint32_t bytes, int amplitude, uint32_t seed) {
  std::mt19937 generator(seed);
  std::uniform_int_distribution<int> value(-amplitude, amplitude);
  std::vector<uint8_t> data(bytes);
  for (uint32_t at = 0; at + 1 < bytes; at += 2) {
    const auto word = static_cast<int16_t>(value(generator));
    std::memcpy(&data[at], &word, 2);
  }
  return data;
}

void BM_RemixLoops(benchmark::State& state) {
  PlayState play(2 * kMeasureBytes);
  LoopMix mix;
  const std::vector<uint8_t> measure = noise(kMeasureBytes, 6000, 1);
  for (int slot = 0; slot < kLiveSlots; ++slot) {
    LoopSlot& s = mix.slots.sounds[slot];
    s.buffer = static_cast<uint8_t*>(std::malloc(kMeasureBytes));
    std::memcpy(s.buffer, measure.data(), kMeasureBytes);
    s.mixLevel = kFullVolume;
  }
  uint32_t measureNumber = 0;
  for (auto _ : state) {
    play.totalMeasure = ++measureNumber;
    mix.intRand1 = static_cast<int>(measureNumber);  // a variation now and then
    remixLoops(play, mix);
    benchmark::DoNotOptimize(play.mainLoop.data());
  }
}
BENCHMARK(BM_RemixLoops)->Unit(benchmark::kMillisecond);

void BM_Reverb(benchmark::State& state) {
  const std::vector<uint8_t> input = noise(kMeasureBytes, 6000, 2);
  std::vector<uint16_t> words(kMeasureBytes / 2);
  ReverbScratch scratch(kMeasureBytes);
  for (auto _ : state) {
    std::memcpy(words.data(), input.data(), kMeasureBytes);
    benchmark::DoNotOptimize(reverb(words.data(), kMeasureBytes, scratch));
  }
}
BENCHMARK(BM_Reverb)->Unit(benchmark::kMillisecond);

// The echo passes alone, the portable sweeps beside the vector ones.
void BM_ReverbEchoPasses(benchmark::State& state) {
  const auto level = static_cast<SimdLevel>(state.range(0));
  if (!simdLevelSupported(level)) {
    state.SkipWithError("not supported here");
    return;
  }
  const std::vector<uint8_t> input = noise(kMeasureBytes, 1000, 5);
  std::vector<uint16_t> words(kMeasureBytes / 2);
  ReverbScratch scratch(kMeasureBytes);
  for (auto _ : state) {
    std::memcpy(words.data(), input.data(), kMeasureBytes);
    benchmark::DoNotOptimize(reverbEchoPasses(level, words.data(), kMeasureBytes / 2, scratch));
  }
  state.SetLabel(simdLevelName(level));
}
BENCHMARK(BM_ReverbEchoPasses)
    ->Arg(static_cast<int>(SimdLevel::portable))
    ->Arg(static_cast<int>(SimdLevel::avx2))
    ->Unit(benchmark::kMicrosecond);

// A dense primary layer: every step but two in each half, long hits, echo.
void BM_BuildSequencePrimary(benchmark::State& state) {
  SequencerRig f;
  const std::vector<uint8_t> sample = noise(kSampleBytes, 8000, 3);
  SequencerContext context = f.context(0);
  for (auto _ : state) {
    BuildSequence(context, {.sample = sample.data(),
                            .sampleLen = kSampleBytes,
                            .stepMask = 0x3FFF3FFF,
                            .sampleOffset = 123456,
                            .stepLen = 40000,
                            .stepAdvance = 3,
                            .echo = true,
                            .volume = 40});
  }
}
BENCHMARK(BM_BuildSequencePrimary)->Unit(benchmark::kMillisecond);

// The busiest group of drum work in a measure: an accent, two snares and a
// hi-hat, each with its own renders.
void BM_DrumVoicesBusiestGroup(benchmark::State& state) {
  SequencerRig f;
  const std::vector<uint8_t> kit = noise(kKitBytes, 8000, 4);
  f.drumSample = kit.data();
  f.drumSampleLen = kKitBytes;
  SequencerContext context = f.context(0);
  for (auto _ : state) {
    buildAccent(context, 22, 2);
    buildSnare(context, 14);
    buildSnare(context, 21);
    buildOffHH(context, 9, 2);
  }
}
BENCHMARK(BM_DrumVoicesBusiestGroup)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvane

BENCHMARK_MAIN();
