// quorvane-tool's render and trace options, and the measure numbers they
// take: the input is the argument list, one argument a line.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "song_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A NUL ends an argument too: no argument can hold one.
  std::string input(reinterpret_cast<const char*>(data), size);
  std::replace(input.begin(), input.end(), '\0', '\n');
  std::vector<std::string> words;
  size_t begin = 0;
  for (size_t end; (end = input.find('\n', begin)) != std::string::npos; begin = end + 1) {
    words.push_back(input.substr(begin, end - begin));
  }
  words.push_back(input.substr(begin));
  std::vector<char*> args;
  for (std::string& word : words) args.push_back(word.data());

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
