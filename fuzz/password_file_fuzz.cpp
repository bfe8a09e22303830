// The source password file: its first line without a trailing carriage
// return, never empty, never holding a line break.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "stream_options.h"

namespace {

const std::string& passwordPath() {
  static const std::string path = [] {
    // fuzz/run.sh points TMPDIR at memory: rewriting a file on disk costs milliseconds.
    const char* root = std::getenv("TMPDIR");
    std::string pattern =
        std::string(root != nullptr ? root : "/tmp") + "/quorvane-fuzz-password.XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern + "/password";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = passwordPath();
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);

  std::string error;
  const auto password = quorvane::tool::readSourcePassword(path, error);
  if (password) {
    if (password->empty() || password->find('\n') != std::string::npos) std::abort();
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (input.compare(0, password->size(), *password) != 0) std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  return 0;
}
