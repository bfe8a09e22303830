#pragma once
#include <string>

#include "samples/sample_library.h"

namespace quorvane {

// Where failures to load are told: the SDL programs show an error box.
class ErrorReporting {
 public:
  virtual ~ErrorReporting() = default;
  // Modal box titled with the message, with the text "Error" and one OK
  // button; returns once it has been dismissed.
  virtual void showError(const char* message) = 0;
};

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
