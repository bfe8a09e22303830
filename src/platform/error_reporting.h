#pragma once

namespace quorvane {

// Where failures to load are told: the SDL programs show an error box.
class ErrorReporting {
 public:
  virtual ~ErrorReporting() = default;
  // Main thread and the sample loader threads. Modal box titled with the
  // message, with the text "Error" and one OK button; returns once it has
  // been dismissed.
  virtual void showError(const char* message) = 0;
};

}  // namespace quorvane
