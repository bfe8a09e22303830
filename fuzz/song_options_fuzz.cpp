// quorvane-tool's render and trace options, and the measure numbers they
// take: the input is the argument list, one argument a line.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "song_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> words;
  std::vector<char*> args;
  quorvane::fuzz::splitArguments(data, size, words, args);

  using namespace quorvane::tool;
  for (OutputOption output : {OutputOption::kRequired, OutputOption::kNotAccepted}) {
    const auto options = parseSongOptions(args, "render", output);
    if (options && options->edition == nullptr) std::abort();
    if (options && output == OutputOption::kNotAccepted && !options->outputPath.empty())
      std::abort();
  }
  for (const std::string& word : words) {
    const auto measure = parseMeasureNumber(word);
    // A measure number is a sign and digits, nothing else.
    if (measure && word.find_first_not_of("+-0123456789") != std::string::npos) std::abort();
  }
  return 0;
}
