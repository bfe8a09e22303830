#pragma once
#include <cstdio>

namespace quorvane {

// Where failures to load are told: the SDL programs show an error box.
class ErrorReporting {
 public:
  virtual ~ErrorReporting() = default;
  // Main thread and the sample loader threads. Modal box titled with the
  // message, with the text "Error" and one OK button; returns once it has
  // been dismissed.
  virtual void showError(const char* message) = 0;
  // After the box of a sample that could not be loaded: the file's path and
  // SDL's reason. The programs print a primary sample's reason on standard
  // output as "Couldn't load main_sample.wav: REASON", as they always have;
  // the tool, whose standard output may be the render, says it otherwise.
  // Main thread and the sample loader threads.
  virtual void sampleNotLoaded(bool primary, const char* path, const char* reason) {
    (void)path;
    if (!primary) return;
    std::printf("Couldn't load main_sample.wav: %s\n", reason);
    std::fflush(stdout);
  }
};

}  // namespace quorvane
