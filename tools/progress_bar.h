#pragma once
#include <cstdint>

namespace quorvane::tool {

// A one-line bar on standard error, drawn only when that is a terminal.
class ProgressBar {
 public:
  ProgressBar(const char* label, uint64_t total);
  void update(uint64_t done);
  void finish();

 private:
  const char* label_;
  uint64_t total_;
  bool shown_;
  int lastPermille_ = -1;
};

}  // namespace quorvane::tool
