// quorvane-tool's stream options: the input is the argument list, one
// argument a line.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "stream_options.h"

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

  const auto options = quorvane::tool::parseStreamOptions(args);
  if (options && (options->edition == nullptr || options->target.host.empty() ||
                  options->target.mount.empty() || options->target.mount.front() != '/')) {
    std::abort();
  }
  return 0;
}
