#include "audio/sample_loading.h"

#include <SDL.h>

#include <cstdio>

#include "audio/audio_format.h"
#include "audio/sample_tables.h"
#include "shell/engine.h"

namespace quorvane {
namespace {

constexpr const char* kDrumKitFile = "drum_sample.wav";
constexpr uint32_t kLoaderPollMilliseconds = 1;

struct Material {
  uint8_t*& data;
  uint32_t& len;
};

// Loads a WAV as it stands. Material in another format is still used, as its
// bytes, but the user is told which file it is.
bool loadWav(const Engine& engine, const char* name, Material out) {
  SDL_FreeWAV(out.data);
  out.data = nullptr;
  out.len = 0;
  SDL_RWops* stream = SDL_RWFromFile(engine.dataPath(name).c_str(), "rb");
  if (stream == nullptr) return false;
  SDL_AudioSpec fileFormat;
  Uint8* data = nullptr;
  Uint32 len = 0;
  if (SDL_LoadWAV_RW(stream, 1, &fileFormat, &data, &len) == nullptr) return false;
  if (fileFormat.freq != kSampleRate || fileFormat.format != AUDIO_S16LSB ||
      fileFormat.channels != kChannels) {
    std::fprintf(stderr,
                 "Warning: %s is %d Hz, format 0x%04x, %d channels, not 44100 Hz 16-bit "
                 "stereo; it is played as it is\n",
                 name, fileFormat.freq, static_cast<unsigned>(fileFormat.format),
                 fileFormat.channels);
  }
  out.data = data;
  out.len = len;
  return true;
}

void reportFailure(Engine& engine, const char* format, const char* name) {
  char line[512];
  std::snprintf(line, sizeof line, format, name);
  engine.host.showError(line);
}

void waitForFlag(Engine& engine, const std::atomic<bool>& flag) {
  while (!flag.load(std::memory_order_acquire)) engine.host.delay(kLoaderPollMilliseconds);
}

uint32_t nextSection(uint32_t measure) {
  return measure / kMeasuresPerSection + 1;
}

}  // namespace

void loadMainSample(Engine& engine, int n) {
  SampleLibrary& lib = engine.samples;
  std::snprintf(lib.currentFile, sizeof lib.currentFile, "sample%d.wav", n);
  if (!loadWav(engine, lib.currentFile, {lib.mainSample, lib.mainSampleLen})) {
    reportFailure(engine, "Error opening pri file: %s", lib.currentFile);
    std::printf("Couldn't load main_sample.wav: %s\n", SDL_GetError());
    std::fflush(stdout);
  }
}

void loadSecondarySample(Engine& engine, int n) {
  SampleLibrary& lib = engine.samples;
  std::snprintf(lib.currentFile2, sizeof lib.currentFile2, "sampleb%d.wav", n);
  if (!loadWav(engine, lib.currentFile2, {lib.secondarySample, lib.secondarySampleLen})) {
    reportFailure(engine, "Error opening sec file: %s", lib.currentFile2);
  }
}

bool loadDrumKit(Engine& engine) {
  SampleLibrary& lib = engine.samples;
  return loadWav(engine, kDrumKitFile, {lib.drumSample, lib.drumSampleLen});
}

int loadPriSample(void* arg) {
  Engine& engine = *static_cast<Engine*>(arg);
  SampleLibrary& lib = engine.samples;
  lib.newActualSample = primaryForSection(nextSection(lib.primaryLoaderMeasure));
  loadMainSample(engine, lib.newActualSample);
  lib.priSampleLoaded.store(true, std::memory_order_release);
  return 0;
}

int loadSecSample(void* arg) {
  Engine& engine = *static_cast<Engine*>(arg);
  SampleLibrary& lib = engine.samples;
  lib.newActualSecSample =
      secondaryForSection(nextSection(lib.secondaryLoaderMeasure), engine.edition.secondaryColumns);
  loadSecondarySample(engine, lib.newActualSecSample);
  lib.secSampleLoaded.store(true, std::memory_order_release);
  return 0;
}

void startPrimaryLoader(Engine& engine, uint32_t measure) {
  SampleLibrary& lib = engine.samples;
  waitForFlag(engine, lib.priSampleLoaded);
  lib.priSampleLoaded.store(false, std::memory_order_relaxed);
  lib.primaryLoaderMeasure = measure;
  engine.host.startThread(loadPriSample, &engine);
}

void startSecondaryLoader(Engine& engine, uint32_t measure) {
  SampleLibrary& lib = engine.samples;
  waitForFlag(engine, lib.secSampleLoaded);
  lib.secSampleLoaded.store(false, std::memory_order_relaxed);
  lib.secondaryLoaderMeasure = measure;
  engine.host.startThread(loadSecSample, &engine);
}

}  // namespace quorvane
