#include "app/event_loop.h"

#include <SDL.h>

#include "song/clock_text.h"
#include "app/line_input.h"
#include "app/screen.h"
#include "song/song_driver.h"
#include "song/song_position.h"

namespace quorvane {

namespace {

constexpr const char* kJumpPrompt = "Enter measure to jump to";
constexpr Uint32 kClockInterval = 100;

struct LoopState {
  bool running = true;
  Uint32 lastClockTick = 0;
  char jumpText[256] = {};
};

void drawClock(Engine& engine, SdlHost& host, const ScreenLayout& layout) {
  uint32_t measure = 0;
  uint32_t loopPos = 0;
  {
    AudioLock lock(host);
    measure = engine.play.totalMeasure.load();
    loopPos = engine.play.loopPos.load();
  }
  drawText2(host.screen(), clockText(measure, loopPos).c_str(), layout.clockGrey, layout.clockX,
            layout.clockLine, layout.clockSize, host.textStyle());
  host.flip();
}

void handleKey(SDLKey key, Engine& engine, SdlHost& host, const ScreenLayout& layout,
               LoopState& state) {
  switch (key) {
    case SDLK_ESCAPE:
      state.running = false;
      break;
    case SDLK_SPACE:
      engine.pause.toggleByUser();
      break;
    case SDLK_b:
      engine.pause.hold();
      seekBack(engine);
      break;
    case SDLK_n:
      engine.pause.hold();
      seekForward(engine);
      break;
    case SDLK_j: {
      engine.pause.hold();
      SdlEventSource events;
      inputData(host.screen(), state.jumpText, sizeof state.jumpText, kJumpPrompt, host.textStyle(),
                events);
      // The prompt's blanking runs into the picture; put it back.
      drawPicture(host.screen(), layout);
      host.flip();
      seekJump(engine, state.jumpText);
      break;
    }
    case SDLK_r:
      engine.pause.hold();
      seekRestart(engine);
      break;
    default:
      break;
  }
}

}  // namespace

void runMainLoop(Engine& engine, SdlHost& host, const ScreenLayout& layout) {
  LoopState state;
  while (state.running) {
    mainLoopStep(engine);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_KEYDOWN) {
        handleKey(event.key.keysym.sym, engine, host, layout, state);
      } else if (event.type == SDL_QUIT) {
        state.running = false;
      }
      SDL_Delay(1);
    }
    SDL_Delay(1);
    if (SDL_GetTicks() > state.lastClockTick + kClockInterval) {
      if (!engine.pause.pausedByUser()) drawClock(engine, host, layout);
      state.lastClockTick = SDL_GetTicks();
    }
  }
}

}  // namespace quorvane
