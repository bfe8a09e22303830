#pragma once
#include <string>

#include "platform/error_reporting.h"
#include "samples/sample_library.h"
#include "samples/sample_shelf.h"

namespace quorvane {

// What the sample loaders read: the library they fill, the directory they
// read from, where they report a failure, the edition's columns of
// secSampleList and the shelf that holds each file once for every song.
struct SampleFiles {
  SampleLibrary& library;
  const std::string& dataDirectory;  // empty: the working directory
  ErrorReporting& errors;
  int secondaryColumns;
  SampleShelf& shelf;

  // Path of a data file: the bare name in the working directory, or inside
  // the data directory given to the tool.
  std::string dataPath(const char* name) const;
};

}  // namespace quorvane
