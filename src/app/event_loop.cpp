#include "app/event_loop.h"

#include <SDL.h>

#include <string>
#include <utility>

#include "app/line_input.h"
#include "app/mpris_service.h"
#include "app/screen.h"
#include "app/window_raise.h"
#include "score/audio_format.h"
#include "song/clock_text.h"
#include "song/song_driver.h"
#include "song/song_position.h"

namespace quorvane {

namespace {

constexpr const char* kJumpPrompt = "Enter measure to jump to";
// SDL 1.2 cannot wait for an event with a timeout, and its own SDL_WaitEvent
// polls at this interval. The measure's work and the clock are looked at as
// often: the work has a whole measure of slack, and the clock moves only when
// the device takes its next buffer, every 95 or 186 ms.
constexpr Uint32 kPollInterval = 10;

struct LoopState {
  bool running = true;
  std::string clockShown;
  uint64_t songDrawsSeen = 0;
  char jumpText[256] = {};
};

bool replayDue(const Engine& engine) {
  return engine.transport().replayDue();
}

// Draws the clock when its text has changed or the song drew, which may have
// covered it, and shows only its area; during a replay it is shown with the
// song's drawing.
void updateClock(Engine& engine, SdlHost& host, const ScreenLayout& layout, LoopState& state) {
  const Transport::Place place = engine.transport().place();
  std::string text = clockText(place.measure, place.loopPos);
  if (text == state.clockShown && host.songDraws() == state.songDrawsSeen) return;
  const SDL_Rect drawn = drawText(host.screen(), text.c_str(), layout.clockGrey, layout.clockX,
                                  layout.clockLine, layout.clockSize, host.textStyle());
  if (replayDue(engine)) {
    host.flip();
  } else {
    SDL_UpdateRect(host.screen(), drawn.x, drawn.y, drawn.w, drawn.h);
  }
  state.clockShown = std::move(text);
  state.songDrawsSeen = host.songDraws();
}

void handleKey(SDLKey key, Engine& engine, SdlHost& host, const ScreenLayout& layout,
               LoopState& state) {
  switch (key) {
    case SDLK_ESCAPE:
      state.running = false;
      break;
    case SDLK_SPACE:
      engine.transport().pause().toggleByUser();
      break;
    case SDLK_b:
      engine.transport().pause().hold();
      seekBack(engine);
      break;
    case SDLK_n:
      engine.transport().pause().hold();
      seekForward(engine);
      break;
    case SDLK_j: {
      engine.transport().pause().hold();
      SdlEventSource events;
      inputData(host.screen(), state.jumpText, sizeof state.jumpText, kJumpPrompt, host.textStyle(),
                events);
      // The prompt's blanking runs into the picture; put it back.
      drawPicture(host.screen(), layout);
      host.flip();
      // Whatever the prompt covered is drawn again, the clock too.
      state.clockShown.clear();
      seekJump(engine, state.jumpText);
      break;
    }
    case SDLK_r:
      engine.transport().pause().hold();
      seekRestart(engine);
      break;
    default:
      break;
  }
}

// The media player's calls, each answered by the key that does the same, in
// the same place of the loop as a key.
class KeyControls : public PlayerControls {
 public:
  KeyControls(Engine& engine, SdlHost& host, const ScreenLayout& layout, LoopState& state)
      : engine_(engine), host_(host), layout_(layout), state_(state) {}

  void playPause() override { press(SDLK_SPACE); }
  void play() override {
    if (engine_.transport().pause().pausedByUser()) press(SDLK_SPACE);
  }
  void pause() override {
    if (!engine_.transport().pause().pausedByUser()) press(SDLK_SPACE);
  }
  void next() override { press(SDLK_n); }
  void previous() override { press(SDLK_b); }
  void raise() override { raiseWindow(); }
  void quit() override { press(SDLK_ESCAPE); }
  int64_t positionMicroseconds() const override {
    constexpr int64_t kMicrosecondsPerSecond = 1'000'000;
    return int64_t{engine_.transport().loopPos()} * kMicrosecondsPerSecond / kBytesPerSecond;
  }

 private:
  void press(SDLKey key) { handleKey(key, engine_, host_, layout_, state_); }

  Engine& engine_;
  SdlHost& host_;
  const ScreenLayout& layout_;
  LoopState& state_;
};

// The sound menu hears of the measure playing and the user's pause. A replay
// runs through its measures in silence; only where it lands is told.
void serveMediaPlayer(MprisService& player, KeyControls& controls, const Engine& engine) {
  player.process(controls);
  if (replayDue(engine)) return;
  player.publish({.measure = engine.transport().totalMeasure(),
                  .paused = engine.transport().pause().pausedByUser()});
}

}  // namespace

void runMainLoop(Engine& engine, SdlHost& host, const ScreenLayout& layout, MprisService* player) {
  LoopState state;
  KeyControls controls(engine, host, layout, state);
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
    if (player != nullptr) serveMediaPlayer(*player, controls, engine);
    if (!engine.transport().pause().pausedByUser()) updateClock(engine, host, layout, state);
    // A replay runs its measures back to back; between them the loop sleeps.
    if (replayDue(engine)) continue;
    host.presentHeldBack();
    SDL_Delay(kPollInterval);
  }
}

}  // namespace quorvane
