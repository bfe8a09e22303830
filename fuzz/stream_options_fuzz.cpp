// quorvane-tool's stream options: the input is the argument list, one
// argument a line.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "stream_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> words;
  std::vector<char*> args;
  quorvane::fuzz::splitArguments(data, size, words, args);

  const auto options = quorvane::tool::parseStreamOptions(args);
  // A refused argument list is a valid outcome, so the checks below apply to accepted options
  // alone.
  if (!options) return 0;
  if (options->edition == nullptr || options->mounts.empty()) std::abort();
  for (const auto& mount : options->mounts) {
    // The empty test on the mount must come before front(), which is undefined on an empty string;
    // "live" aborts here, "/live" passes.
    if (mount.target.host.empty() || mount.target.mount.empty() ||
        mount.target.mount.front() != '/') {
      std::abort();
    }
  }
  return 0;
}
