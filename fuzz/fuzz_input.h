// What several fuzz targets do with their input: split it into arguments, or
// write it as a file in a scratch directory of their own.
#pragma once
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace quorvane::fuzz {

// The input as an argument list, one argument a line. A NUL ends an argument
// too: no argument can hold one. `args` points into `words`.
inline void splitArguments(const uint8_t* data, size_t size, std::vector<std::string>& words,
                           std::vector<char*>& args) {
  std::string input(reinterpret_cast<const char*>(data), size);
  std::replace(input.begin(), input.end(), '\0', '\n');
  words.clear();
  size_t begin = 0;
  for (size_t end; (end = input.find('\n', begin)) != std::string::npos; begin = end + 1) {
    words.push_back(input.substr(begin, end - begin));
  }
  words.push_back(input.substr(begin));
  args.clear();
  for (std::string& word : words) args.push_back(word.data());
}

// A directory made once per process under TMPDIR. fuzz/run.sh points TMPDIR
// at memory: rewriting a file on disk costs milliseconds.
inline std::string makeScratchDirectory(const char* name) {
  const char* root = std::getenv("TMPDIR");
  std::string pattern = std::string(root != nullptr ? root : "/tmp") + "/" + name + ".XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

inline void writeFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
}

}  // namespace quorvane::fuzz
