// The source password file: its first line without a trailing carriage
// return, never empty, never holding a line break.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_input.h"
#include "stream_options.h"

namespace {

const std::string& passwordPath() {
  static const std::string path =
      quorvane::fuzz::makeScratchDirectory("quorvane-fuzz-password") + "/password";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = passwordPath();
  quorvane::fuzz::writeFile(path, data, size);

  std::string error;
  std::string warning;
  const auto password = quorvane::tool::readSourcePassword(path, error, warning);
  if (password) {
    if (password->empty() || password->find('\n') != std::string::npos) std::abort();
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (input.compare(0, password->size(), *password) != 0) std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  return 0;
}
