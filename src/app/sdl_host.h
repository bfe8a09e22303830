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
  // Shows what is still waiting to be shown before it sleeps: a wait is what
  // a notice announces.
  void delay(uint32_t milliseconds) override;
  void drawText(const char* text, int grey, int x, int line, int size) override;
  // The song's drawing is shown at once, unless the screen was shown less than
  // kMinFlipInterval ago: a replay draws a few times per measure within
  // milliseconds, and then only the last of a burst needs to be seen.
  void flip() override;
  void showError(const char* message) override;

  // How many lines the song has drawn so far.
  uint64_t songDraws() const { return songDraws_; }

  // Shows the whole screen now, and what flip() held back.
  void present();
  // Shows what flip() held back, if anything.
  void presentHeldBack() {
    if (heldBack_) present();
  }

 private:
  static constexpr Uint32 kMinFlipInterval = 100;

  TextStyle style_;
  SDL_Surface* screen_ = nullptr;
  bool heldBack_ = false;
  uint64_t songDraws_ = 0;
  Uint32 lastPresent_ = 0;
};

}  // namespace quorvane
