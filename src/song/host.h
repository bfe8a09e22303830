#pragma once
#include <cstdint>

#include "platform/audio_lock.h"
#include "platform/error_reporting.h"

namespace quorvane {

// Everything the song engine needs from the outside world. The SDL programs
// implement it with the real device, window and threads; the offline renderer
// and the tests implement it with synchronous stand-ins, so that the engine
// itself never touches a window or a device. Besides the audio lock and the
// error box of the layers below:
// Main thread; showError also from the sample loader threads.
class Host : public AudioLocking, public ErrorReporting {
 public:
  using ThreadEntry = int (*)(void*);

  virtual void pauseAudio(bool pause) = 0;
  // Starts entry(arg) on a thread of its own (or runs it at once, offline).
  virtual void startThread(ThreadEntry entry, void* arg) = 0;
  virtual void delay(uint32_t milliseconds) = 0;
  static constexpr int kTextSize = 14;  // the point size of every notice and status line

  // Draws one line at the given grey, x, text line and point size.
  virtual void drawText(const char* text, int grey, int x, int line, int size) = 0;
  virtual void flip() = 0;
};

}  // namespace quorvane
