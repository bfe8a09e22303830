#pragma once
#include <string>

#include "platform/error_reporting.h"
#include "samples/sample_library.h"

namespace quorvane {

// What the sample loaders read: the library they fill, the directory they
// read from, where they report a failure and the edition's columns of
// secSampleList.
struct SampleFiles {
  SampleLibrary& library;
  const std::string& dataDirectory;  // empty: the working directory
  ErrorReporting& errors;
  int secondaryColumns;

  // Path of a data file: the bare name in the working directory, or inside
  // the data directory given to the tool.
  std::string dataPath(const char* name) const;
};

}  // namespace quorvane
