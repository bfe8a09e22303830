// The section samples and the drum kit as the loaders read them: the input is
// written as each file in turn and loaded from a data directory of its own.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_input.h"
#include "samples/sample_loading.h"

namespace {

class NoBoxes : public quorvane::ErrorReporting {
 public:
  void showError(const char*) override {}
  void sampleNotLoaded(bool, const char*, const char*) override {}
};

const std::string& dataDirectory() {
  static const std::string directory =
      quorvane::fuzz::makeScratchDirectory("quorvane-fuzz-samples");
  return directory;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& directory = dataDirectory();
  quorvane::fuzz::writeFile(directory + "/sample1.wav", data, size);
  quorvane::fuzz::writeFile(directory + "/sampleb1.wav", data, size);
  quorvane::fuzz::writeFile(directory + "/drum_sample.wav", data, size);

  quorvane::SampleLibrary library;
  NoBoxes errors;
  quorvane::SampleShelf shelf;
  quorvane::SampleFiles files{library, directory, errors, 1, shelf};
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
