#include "samples/sample_loading.h"

#include <SDL.h>

#include <cstdio>

#include "score/audio_format.h"
#include "score/data_files.h"
#include "score/sample_tables.h"

namespace quorvane {
namespace {

struct Material {
  uint8_t*& data;
  uint32_t& len;
};

// Loads a WAV as it stands. Material in another format is still used, as its
// bytes, but the user is told which file it is.
bool loadWav(const SampleFiles& files, const char* name, Material out) {
  SDL_FreeWAV(out.data);
  out.data = nullptr;
  out.len = 0;
  SDL_RWops* stream = SDL_RWFromFile(files.dataPath(name).c_str(), "rb");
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

void reportFailure(SampleFiles& files, const char* format, const char* name) {
  char line[512];
  std::snprintf(line, sizeof line, format, name);
  files.errors.showError(line);
}

uint32_t nextSection(uint32_t measure) {
  return measure / kMeasuresPerSection + 1;
}

}  // namespace

void loadMainSample(SampleFiles& files, int n) {
  SampleLibrary& lib = files.library;
  std::snprintf(lib.currentFile, sizeof lib.currentFile, kPrimaryFileFormat, n);
  if (!loadWav(files, lib.currentFile, {lib.mainSample, lib.mainSampleLen})) {
    reportFailure(files, "Error opening pri file: %s", lib.currentFile);
    std::printf("Couldn't load main_sample.wav: %s\n", SDL_GetError());
    std::fflush(stdout);
  }
}

void loadSecondarySample(SampleFiles& files, int n) {
  SampleLibrary& lib = files.library;
  std::snprintf(lib.currentFile2, sizeof lib.currentFile2, kSecondaryFileFormat, n);
  if (!loadWav(files, lib.currentFile2, {lib.secondarySample, lib.secondarySampleLen})) {
    reportFailure(files, "Error opening sec file: %s", lib.currentFile2);
  }
}

bool loadDrumKit(SampleFiles& files) {
  SampleLibrary& lib = files.library;
  return loadWav(files, kDrumKitFile, {lib.drumSample, lib.drumSampleLen});
}

int loadPriSample(void* arg) {
  SampleFiles& files = *static_cast<SampleFiles*>(arg);
  SampleLibrary& lib = files.library;
  lib.newActualSample = primaryForSection(nextSection(lib.primaryLoaderMeasure));
  loadMainSample(files, lib.newActualSample);
  lib.priSampleLoaded.store(true, std::memory_order_release);
  return 0;
}

int loadSecSample(void* arg) {
  SampleFiles& files = *static_cast<SampleFiles*>(arg);
  SampleLibrary& lib = files.library;
  lib.newActualSecSample =
      secondaryForSection(nextSection(lib.secondaryLoaderMeasure), files.secondaryColumns);
  loadSecondarySample(files, lib.newActualSecSample);
  lib.secSampleLoaded.store(true, std::memory_order_release);
  return 0;
}

}  // namespace quorvane
