#include "app/sdl_host.h"

#include <system_error>
#include <thread>

#include "app/error_box.h"

namespace quorvane {

void SdlHost::startThread(ThreadEntry entry, void* arg) {
  // Workers are never waited for: they end on their own or with the process.
  // Detached, a finished one gives its stack back at once, so a run of days
  // does not pile up thousands of finished threads. Without a thread the
  // work is done in line, late but never lost.
  try {
    std::thread(entry, arg).detach();
  } catch (const std::system_error&) {
    entry(arg);
  }
}

void SdlHost::drawText(const char* text, int grey, int x, int line) {
  quorvane::drawText(screen_, text, grey, x, line, style_);
}

void SdlHost::drawText2(const char* text, int grey, int x, int line, int size) {
  quorvane::drawText2(screen_, text, grey, x, line, size, style_);
}

void SdlHost::flip() {
  if (screen_ != nullptr) SDL_Flip(screen_);
}

void SdlHost::showError(const char* message) {
  showErrorBox(message);
}

}  // namespace quorvane
