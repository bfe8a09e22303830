// The section samples and the drum kit as the loaders read them: the input is
// written as each file in turn and loaded from a data directory of its own.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "samples/sample_loading.h"

namespace {

class NoBoxes : public quorvane::ErrorReporting {
 public:
  void showError(const char*) override {}
};

const std::string& dataDirectory() {
  static const std::string directory = [] {
    // fuzz/run.sh points TMPDIR at memory: rewriting a file on disk costs milliseconds.
    const char* root = std::getenv("TMPDIR");
    std::string pattern =
        std::string(root != nullptr ? root : "/tmp") + "/quorvane-fuzz-samples.XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
  }();
  return directory;
}

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& directory = dataDirectory();
  writeFile(directory + "/sample1.wav", data, size);
  writeFile(directory + "/sampleb1.wav", data, size);
  writeFile(directory + "/drum_sample.wav", data, size);

  quorvane::SampleLibrary library;
  NoBoxes errors;
  quorvane::SampleFiles files{library, directory, errors, 1};
  quorvane::loadMainSample(files, 1);
  quorvane::loadSecondarySample(files, 1);
  quorvane::loadDrumKit(files);
  // A replacing load frees what the first one left.
  quorvane::loadMainSample(files, 1);
  // What was loaded is read whole, as the mixer would.
  unsigned sum = 0;
  for (uint32_t i = 0; i < library.mainSampleLen; ++i) sum += library.mainSample[i];
  for (uint32_t i = 0; i < library.secondarySampleLen; ++i) sum += library.secondarySample[i];
  for (uint32_t i = 0; i < library.drumSampleLen; ++i) sum += library.drumSample[i];
  return sum == 0xffffffffu ? -1 : 0;
}
