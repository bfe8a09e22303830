// The drum kit and the section samples from the input, played: the song's
// first three measures from its first start, where the drums come in at the
// second and the loop layers at the third, so that the code that mixes what
// the loaders took in is reached, not only the loaders. The first byte picks
// the edition (its top bit: classic), the next four give the kit's length in
// bytes (little-endian, cut to what follows); the kit comes next, and what is
// left is the first section's primary and secondary sample.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "editions/edition.h"
#include "fuzz_input.h"
#include "offline/offline_host.h"
#include "offline/offline_song.h"
#include "score/data_files.h"
#include "score/sample_tables.h"
#include "song/engine.h"
#include "song/position_store.h"

namespace {

class QuietHost : public quorvane::OfflineHost {
 public:
  void sampleNotLoaded(bool, const char*, const char*) override {}
};

const std::string& dataDirectory() {
  static const std::string directory =
      quorvane::fuzz::makeScratchDirectory("quorvane-fuzz-playing");
  return directory;
}

std::string named(const char* format, int number) {
  char name[64];
  std::snprintf(name, sizeof name, format, number);
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kHeader = 5;
  if (size < kHeader) return 0;
  const quorvane::Edition& edition =
      (data[0] & 0x80) != 0 ? quorvane::classicEdition() : quorvane::currentEdition();
  const uint32_t claimed = data[1] | data[2] << 8 | data[3] << 16 | uint32_t{data[4]} << 24;
  const size_t kitBytes = std::min<size_t>(claimed, size - kHeader);
  const uint8_t* kit = data + kHeader;
  const uint8_t* sample = kit + kitBytes;
  const size_t sampleBytes = size - kHeader - kitBytes;
  const std::string& directory = dataDirectory();
  quorvane::fuzz::writeFile(directory + "/" + quorvane::kDrumKitFile, kit, kitBytes);
  quorvane::fuzz::writeFile(
      directory + "/" + named(quorvane::kPrimaryFileFormat, quorvane::primaryForSection(0)), sample,
      sampleBytes);
  quorvane::fuzz::writeFile(directory + "/" +
                                named(quorvane::kSecondaryFileFormat,
                                      quorvane::secondaryForSection(0, edition.secondaryColumns)),
                            sample, sampleBytes);

  QuietHost host;
  quorvane::MemoryPositionStore positions(1, 1);
  quorvane::Engine engine(host, edition, positions, directory);
  if (!quorvane::startOfflineSong(engine)) return 0;
  uint64_t sum = 0;
  quorvane::playOffline(engine, host, 3, [&sum](const uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) sum += bytes[i];
    return true;
  });
  return sum == ~uint64_t{0} ? -1 : 0;
}
