#pragma once
#include <SDL.h>

#include <cstddef>

#include "app/text.h"

namespace quorvane {

// Where the modal line input takes its events from and shows its drawing;
// the program uses SDL's queue and screen, the tests a scripted list.
class EventSource {
 public:
  virtual ~EventSource() = default;
  virtual bool poll(SDL_Event* event) = 0;
  virtual void delay(Uint32 milliseconds) = 0;
  virtual void present(SDL_Surface* surface) = 0;
};

class SdlEventSource : public EventSource {
 public:
  bool poll(SDL_Event* event) override { return SDL_PollEvent(event) != 0; }
  void delay(Uint32 milliseconds) override { SDL_Delay(milliseconds); }
  void present(SDL_Surface* surface) override { SDL_Flip(surface); }
};

// Reads one typed line into `answer` (capacity bytes, always zero-terminated;
// characters beyond it are ignored). Returns 1 after Return, 0 after Escape.
int inputData(SDL_Surface* surface, char* answer, size_t capacity, const char* prompt,
              const TextStyle& style, EventSource& events);

}  // namespace quorvane
