#include "samples/sample_loading.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "score/audio_format.h"
#include "score/data_files.h"
#include "score/sample_tables.h"

namespace quorvane {
namespace {

struct Material {
  const uint8_t*& data;
  uint32_t& len;
  HeldSample& held;
};

uint32_t littleEndian32(const uint8_t* at) {
  return at[0] | (at[1] << 8) | (at[2] << 16) | (uint32_t{at[3]} << 24);
}

void putLittleEndian32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Cuts the RIFF size, and the first chunk that claims more bytes than the
// image holds, to what is there.
void cutClaims(std::vector<uint8_t>& image) {
  const size_t size = image.size();
  putLittleEndian32(&image[4],
                    std::min(littleEndian32(&image[4]), static_cast<uint32_t>(size - 8)));
  for (size_t at = 12; at + 8 <= size;) {
    const uint32_t claimed = littleEndian32(&image[at + 4]);
    if (claimed > size - at - 8) {
      putLittleEndian32(&image[at + 4], static_cast<uint32_t>(size - at - 8));
      return;
    }
    at += 8 + size_t{claimed} + (claimed & 1);
  }
}

// A chunk that claims more bytes than the file holds (a file cut short or
// damaged) would have SDL allocate the claimed size, up to 4 GB, before it
// finds the end. Such a file is loaded from memory with the claims cut to
// what is there, which SDL reads as it reads the cut file: what there is.
// Every other file is streamed from disk as it stands.
SDL_RWops* openWav(const std::string& path, std::vector<uint8_t>& image) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return SDL_RWFromFile(path.c_str(), "rb");  // SDL says why
  long size = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  bool cut = false;
  if (size >= 12 && size <= INT_MAX && std::fseek(file, 0, SEEK_SET) == 0) {
    // The chunk headers alone decide; the whole file is read only when one lies.
    uint8_t header[12];
    if (std::fread(header, 1, 12, file) == 12) {
      for (long at = 12; at + 8 <= size;) {
        uint8_t chunk[8];
        if (std::fseek(file, at, SEEK_SET) != 0 || std::fread(chunk, 1, 8, file) != 8) break;
        const uint32_t claimed = littleEndian32(chunk + 4);
        if (claimed > static_cast<unsigned long>(size - at - 8)) {
          cut = true;
          break;
        }
        at += 8 + static_cast<long>(claimed) + (claimed & 1);
      }
      cut = cut || littleEndian32(header + 4) > static_cast<unsigned long>(size - 8);
    }
  }
  if (cut) {
    image.resize(static_cast<size_t>(size));
    cut = std::fseek(file, 0, SEEK_SET) == 0 &&
          std::fread(image.data(), 1, image.size(), file) == image.size();
  }
  std::fclose(file);
  if (!cut) return SDL_RWFromFile(path.c_str(), "rb");
  cutClaims(image);
  return SDL_RWFromConstMem(image.data(), static_cast<int>(image.size()));
}

// Reads a WAV as it stands; null when SDL cannot, with its reason left on
// this thread. Material in another format is still used, as its bytes, but
// the user is told which file it is.
HeldSample readWav(const std::string& path) {
  std::vector<uint8_t> image;  // holds a cut file while SDL reads it
  SDL_RWops* stream = openWav(path, image);
  if (stream == nullptr) return nullptr;
  SDL_AudioSpec fileFormat;
  Uint8* data = nullptr;
  Uint32 len = 0;
  if (SDL_LoadWAV_RW(stream, 1, &fileFormat, &data, &len) == nullptr) return nullptr;
  if (fileFormat.freq != kSampleRate || fileFormat.format != AUDIO_S16LSB ||
      fileFormat.channels != kChannels) {
    std::fprintf(stderr,
                 "Warning: %s is %d Hz, format 0x%04x, %d channels, not %d Hz 16-bit "
                 "stereo; it is played as it is\n",
                 path.c_str(), fileFormat.freq, static_cast<unsigned>(fileFormat.format),
                 fileFormat.channels, kSampleRate);
  }
  return std::make_shared<const SampleBytes>(data, len);
}

// Replaces the material by the file's bytes, from the shelf. What it held
// is let go first, so that a file that changed since is read again unless
// another song still holds it.
bool loadWav(const SampleFiles& files, const char* name, Material out) {
  out.held.reset();
  out.data = nullptr;
  out.len = 0;
  const std::string path = files.dataPath(name);
  out.held = files.shelf.take(path, [&path] { return readWav(path); });
  if (!out.held) return false;
  out.data = out.held->data;
  out.len = out.held->len;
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

void loadPrimaryInto(SampleFiles& files, int n, char (&file)[256], Material out) {
  std::snprintf(file, sizeof file, kPrimaryFileFormat, n);
  if (!loadWav(files, file, out)) {
    reportFailure(files, "Error opening pri file: %s", file);
    files.errors.sampleNotLoaded(true, files.dataPath(file).c_str(), SDL_GetError());
  }
}

void loadSecondaryInto(SampleFiles& files, int n, char (&file)[256], Material out) {
  std::snprintf(file, sizeof file, kSecondaryFileFormat, n);
  if (!loadWav(files, file, out)) {
    reportFailure(files, "Error opening sec file: %s", file);
    files.errors.sampleNotLoaded(false, files.dataPath(file).c_str(), SDL_GetError());
  }
}

void takeUp(LoadedSample& loaded, const uint8_t*& data, uint32_t& len, HeldSample& held,
            char (&file)[256]) {
  if (!loaded.waiting) return;
  held = std::move(loaded.held);
  data = std::exchange(loaded.data, nullptr);
  len = std::exchange(loaded.len, 0);
  std::memcpy(file, loaded.file, sizeof file);
  loaded.waiting = false;
}

}  // namespace

void loadMainSample(SampleFiles& files, int n) {
  SampleLibrary& lib = files.library;
  loadPrimaryInto(files, n, lib.currentFile, {lib.mainSample, lib.mainSampleLen, lib.mainHeld});
}

void loadSecondarySample(SampleFiles& files, int n) {
  SampleLibrary& lib = files.library;
  loadSecondaryInto(files, n, lib.currentFile2,
                    {lib.secondarySample, lib.secondarySampleLen, lib.secondaryHeld});
}

bool loadDrumKit(SampleFiles& files) {
  SampleLibrary& lib = files.library;
  return loadWav(files, kDrumKitFile, {lib.drumSample, lib.drumSampleLen, lib.drumHeld});
}

const char* sampleLoadReason() {
  return SDL_GetError();
}

int loadPriSample(void* arg) {
  SampleFiles& files = *static_cast<SampleFiles*>(arg);
  SampleLibrary& lib = files.library;
  lib.newActualSample = primaryForSection(nextSection(lib.primaryLoaderMeasure));
  LoadedSample& loaded = lib.loadedPrimary;
  loadPrimaryInto(files, lib.newActualSample, loaded.file, {loaded.data, loaded.len, loaded.held});
  loaded.waiting = true;
  lib.priSampleLoaded.store(true, std::memory_order_release);
  return 0;
}

int loadSecSample(void* arg) {
  SampleFiles& files = *static_cast<SampleFiles*>(arg);
  SampleLibrary& lib = files.library;
  lib.newActualSecSample =
      secondaryForSection(nextSection(lib.secondaryLoaderMeasure), files.secondaryColumns);
  LoadedSample& loaded = lib.loadedSecondary;
  loadSecondaryInto(files, lib.newActualSecSample, loaded.file,
                    {loaded.data, loaded.len, loaded.held});
  loaded.waiting = true;
  lib.secSampleLoaded.store(true, std::memory_order_release);
  return 0;
}

void takeUpPrimary(SampleLibrary& library) {
  takeUp(library.loadedPrimary, library.mainSample, library.mainSampleLen, library.mainHeld,
         library.currentFile);
}

void takeUpSecondary(SampleLibrary& library) {
  takeUp(library.loadedSecondary, library.secondarySample, library.secondarySampleLen,
         library.secondaryHeld, library.currentFile2);
}

}  // namespace quorvane
