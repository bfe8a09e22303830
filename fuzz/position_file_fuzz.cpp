// A position file of any content: it reads as the number "%d" finds at its
// start, or as unset, and a save over it reads back as saved.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "song/position_store.h"

namespace {

const std::string& positionDirectory() {
  static const std::string directory = [] {
    // fuzz/run.sh points TMPDIR at memory: rewriting a file on disk costs milliseconds.
    const char* root = std::getenv("TMPDIR");
    std::string pattern =
        std::string(root != nullptr ? root : "/tmp") + "/quorvane-fuzz-positions.XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
  }();
  return directory;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using quorvane::FilePositionStore;
  const std::string& directory = positionDirectory();
  for (const char* name : {FilePositionStore::kEvenFile, FilePositionStore::kOddFile}) {
    FILE* file = std::fopen((directory + "/" + name).c_str(), "wb");
    if (file == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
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
