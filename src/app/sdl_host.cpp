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

void SdlHost::drawText(const char* text, int grey, int x, int line, int size) {
  ++songDraws_;
  quorvane::drawText(screen_, text, grey, x, line, size, style_);
}

void SdlHost::delay(uint32_t milliseconds) {
  presentHeldBack();
  SDL_Delay(milliseconds);
}

void SdlHost::flip() {
  heldBack_ = true;
  if (SDL_GetTicks() - lastPresent_ >= kMinFlipInterval) present();
}

void SdlHost::present() {
  if (screen_ != nullptr) SDL_Flip(screen_);
  heldBack_ = false;
  lastPresent_ = SDL_GetTicks();
}

void SdlHost::showError(const char* message) {
  showErrorBox(message);
}

}  // namespace quorvane
