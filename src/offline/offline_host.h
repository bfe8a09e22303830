#pragma once
#include <string>
#include <vector>

#include "song/host.h"

namespace quorvane {

// A host without window, device or threads: threads run to completion when
// started, waits return at once, and what would be drawn or shown is kept for
// inspection. The offline renderer and the tests drive the engine with it, so
// nothing they produce can depend on timing.
class OfflineHost : public Host {
 public:
  struct DrawnText {
    std::string text;
    int grey;
    int x;
    int line;
    int size = kTextSize;
  };

  void lockAudio() override {
    ++lockDepth;
    ++locksTaken;
  }
  void unlockAudio() override { --lockDepth; }
  void pauseAudio(bool pause) override { paused = pause; }
  void startThread(ThreadEntry entry, void* arg) override {
    ++threadsStarted;
    entry(arg);
  }
  void delay(uint32_t milliseconds) override { elapsedMilliseconds += milliseconds; }
  void drawText(const char* text, int grey, int x, int line, int size) override {
    drawn.push_back({text, grey, x, line, size});
  }
  void flip() override { ++flips; }
  void showError(const char* message) override { errors.emplace_back(message); }

  int lockDepth = 0;
  int locksTaken = 0;
  bool paused = true;  // a device is opened paused
  int threadsStarted = 0;
  uint64_t elapsedMilliseconds = 0;
  int flips = 0;
  std::vector<DrawnText> drawn;
  std::vector<std::string> errors;
};

}  // namespace quorvane
