#pragma once
#include <SDL.h>

#include "app/text.h"
#include "song/host.h"

namespace quorvane {

// The engine's outside world in the SDL programs: the real audio device,
// threads, clock, window and error box.
class SdlHost : public Host {
 public:
  explicit SdlHost(const TextStyle& style) : style_(style) {}

  void setScreen(SDL_Surface* screen) { screen_ = screen; }
  SDL_Surface* screen() const { return screen_; }
  const TextStyle& textStyle() const { return style_; }

  void lockAudio() override { SDL_LockAudio(); }
  void unlockAudio() override { SDL_UnlockAudio(); }
  void pauseAudio(bool pause) override { SDL_PauseAudio(pause ? 1 : 0); }
  void startThread(ThreadEntry entry, void* arg) override;
  void delay(uint32_t milliseconds) override { SDL_Delay(milliseconds); }
  void drawText(const char* text, int grey, int x, int line) override;
  void drawText2(const char* text, int grey, int x, int line, int size) override;
  void flip() override;
  void showError(const char* message) override;

 private:
  TextStyle style_;
  SDL_Surface* screen_ = nullptr;
};

}  // namespace quorvane
