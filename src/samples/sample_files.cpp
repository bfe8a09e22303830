/*
 * Prefixes file names with the data directory; whether the file exists is not checked.
 */
#include "samples/sample_files.h"

namespace quorvane {

std::string SampleFiles::dataPath(const char* name) const {
  if (dataDirectory.empty()) return name;
  return dataDirectory + "/" + name;
}

}  // namespace quorvane
