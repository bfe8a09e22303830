#pragma once
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "score/audio_format.h"

namespace quorvane::data {

// Path of a file of the data directory under test (QV_DATA).
inline std::string dataPath(const std::string& name) {
  const char* dir = std::getenv("QV_DATA");
  return std::string(dir ? dir : "data") + "/" + name;
}

// A sample file as the program loads it: through SDL's WAV loader.
struct LoadedWav {
  bool ok = false;
  SDL_AudioSpec audio{};
  std::vector<int16_t> samples;  // interleaved left, right
};

inline bool inProgramFormat(const LoadedWav& wav) {
  return wav.ok && wav.audio.freq == kSampleRate && wav.audio.format == AUDIO_S16LSB &&
         wav.audio.channels == kChannels;
}

inline LoadedWav loadWav(const std::string& name) {
  LoadedWav wav;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV_RW(SDL_RWFromFile(dataPath(name).c_str(), "rb"), 1, &wav.audio, &buffer,
                     &length) == nullptr) {
    return wav;
  }
  wav.ok = true;
  wav.samples.assign(reinterpret_cast<int16_t*>(buffer),
                     reinterpret_cast<int16_t*>(buffer) + length / 2);
  SDL_FreeWAV(buffer);
  return wav;
}

}  // namespace quorvane::data
