// A position file of any content: it reads as the number "%d" finds at its
// start, or as unset, and a save over it reads back as saved.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz_input.h"
#include "song/position_store.h"

namespace {

const std::string& positionDirectory() {
  static const std::string directory =
      quorvane::fuzz::makeScratchDirectory("quorvane-fuzz-positions");
  return directory;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using quorvane::FilePositionStore;
  const std::string& directory = positionDirectory();
  for (const char* name : {FilePositionStore::kEvenFile, FilePositionStore::kOddFile}) {
    quorvane::fuzz::writeFile(directory + "/" + name, data, size);
  }
  FilePositionStore store(directory);
  if (store.readEven() != store.readOdd()) std::abort();

  // The first four bytes as a measure to save; it must read back as the
  // number, or as unset beyond the 32-bit signed range.
  uint32_t measure = 0;
  std::memcpy(&measure, data, size < sizeof measure ? size : sizeof measure);
  if (!store.save(measure)) std::abort();
  const int32_t expected =
      measure <= 2147483647u ? static_cast<int32_t>(measure) : FilePositionStore::kUnset;
  if ((measure % 2 != 0 ? store.readOdd() : store.readEven()) != expected) std::abort();
  return 0;
}
