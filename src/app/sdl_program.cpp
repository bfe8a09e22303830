#include "shell/sdl_program.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "audio/audio_format.h"
#include "display/line_input.h"
#include "display/text.h"
#include "shell/clock_text.h"
#include "shell/device_format.h"
#include "shell/engine.h"
#include "shell/position_store.h"
#include "shell/sdl_host.h"
#include "shell/song_driver.h"
#include "shell/song_position.h"

namespace quorvane {

namespace {

constexpr const char* kCaption = "Q U O R V A N E";
constexpr const char* kFontFile = "vera.ttf";
constexpr const char* kPictureFile = "graph.bmp";
constexpr const char* kJumpPrompt = "Enter measure to jump to";
constexpr Uint32 kClockInterval = 100;
constexpr Uint32 kWhite = 0xffffff;
constexpr int kStatusOpenAudioFailed = 1;
constexpr int kStatusNoWindow = 1;
constexpr int kStatusNoFont = 1;
constexpr int kStatusWrongAudioFormat = 1;

void audioCallback(void* userdata, Uint8* stream, int len) {
  auto* engine = static_cast<Engine*>(userdata);
  engine->edition.fillStream(*engine, stream, len);
}

TextStyle textStyleOf(const ScreenLayout& screen) {
  return {.fixedLinePitch = screen.fixedLinePitch,
          .redTint = screen.redTint,
          .inputLine = screen.inputLine};
}

// Without a display SDL falls back to drivers that draw nowhere; a window
// nobody can see is no window.
bool isVisibleVideoDriver() {
  char name[64] = {};
  if (SDL_VideoDriverName(name, sizeof name) == nullptr) return false;
  return std::strcmp(name, "offscreen") != 0 && std::strcmp(name, "dummy") != 0;
}

void drawAboutScreen(SDL_Surface* screen, const ScreenLayout& layout, const TextStyle& style) {
  SDL_FillRect(screen, nullptr, kWhite);
  for (int i = 0; i < layout.aboutRowCount; ++i) {
    const AboutRow& row = layout.aboutRows[i];
    drawText2(screen, row.text, layout.aboutGrey, layout.aboutX, row.line, layout.aboutSize, style);
  }
}

// A negative source origin makes SDL's clipping place the picture at
// (pictureX, pictureY); a missing picture leaves the area white.
void drawPicture(SDL_Surface* screen, const ScreenLayout& layout) {
  SDL_Surface* picture = SDL_LoadBMP_RW(SDL_RWFromFile(kPictureFile, "rb"), 1);
  if (picture == nullptr) return;
  SDL_Rect source = {static_cast<Sint16>(-layout.pictureX), static_cast<Sint16>(-layout.pictureY),
                     layout.pictureClipWidth, layout.pictureClipHeight};
  SDL_UpperBlit(picture, &source, screen, nullptr);
  SDL_FreeSurface(picture);  // drawn once; the screen keeps the pixels
}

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

struct LoopState {
  bool running = true;
  bool paused = false;
  Uint32 lastClockTick = 0;
  char jumpText[256] = {};
};

void handleKey(SDLKey key, Engine& engine, SdlHost& host, LoopState& state) {
  switch (key) {
    case SDLK_ESCAPE:
      state.running = false;
      break;
    case SDLK_SPACE:
      state.paused = !state.paused;
      host.pauseAudio(state.paused);
      break;
    case SDLK_b:
      host.pauseAudio(true);
      seekBack(engine);
      break;
    case SDLK_n:
      host.pauseAudio(true);
      seekForward(engine);
      break;
    case SDLK_j: {
      host.pauseAudio(true);
      SdlEventSource events;
      inputData(host.screen(), state.jumpText, sizeof state.jumpText, kJumpPrompt, host.textStyle(),
                events);
      // The prompt's blanking runs into the picture; put it back.
      drawPicture(host.screen(), engine.edition.screen);
      host.flip();
      seekJump(engine, state.jumpText);
      break;
    }
    case SDLK_r:
      host.pauseAudio(true);
      seekRestart(engine);
      break;
    default:
      break;
  }
}

void runMainLoop(Engine& engine, SdlHost& host, const ScreenLayout& layout) {
  LoopState state;
  while (state.running) {
    mainLoopStep(engine);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_KEYDOWN) {
        handleKey(event.key.keysym.sym, engine, host, state);
      } else if (event.type == SDL_QUIT) {
        state.running = false;
      }
      SDL_Delay(1);
    }
    SDL_Delay(1);
    if (SDL_GetTicks() > state.lastClockTick + kClockInterval) {
      if (!state.paused) drawClock(engine, host, layout);
      state.lastClockTick = SDL_GetTicks();
    }
  }
}

// Ends a start-up that cannot go on. The sound device's thread would
// otherwise keep running while the process unloads its libraries, and
// crash it on the way out.
int leaveEarly(int status) {
  TTF_Quit();
  SDL_Quit();
  return status;
}

}  // namespace

int runProgram(const Edition& edition) {
  const ScreenLayout& layout = edition.screen;
  // Worker threads may outlive the main loop; the state they use never dies
  // and stays reachable until the process ends.
  static auto* const host = new SdlHost(textStyleOf(layout));
  static auto* const positions = new FilePositionStore("");
  static auto* const engine = new Engine(*host, edition, *positions, "");

  if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_TIMER) < 0) {
    std::printf("Unable to init SDL: %s\n", SDL_GetError());
    return 1;
  }
  TTF_Init();
  if (TTF_Font* font = TTF_OpenFont(kFontFile, kSmallTextSize)) {
    TTF_CloseFont(font);
  } else {
    std::fprintf(stderr, "%s: cannot open the font %s in the working directory: %s\n",
                 edition.programName, kFontFile, TTF_GetError());
    return leaveEarly(kStatusNoFont);
  }

  SDL_AudioSpec wanted = {};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16LSB;
  wanted.channels = kChannels;
  wanted.samples = static_cast<Uint16>(edition.deviceSamples);
  wanted.callback = audioCallback;
  wanted.userdata = engine;
  SDL_AudioSpec granted = {};
  if (SDL_OpenAudio(&wanted, &granted) < 0) {
    std::fprintf(stderr, "AudioMixer, Unable to open audio: %s\n", SDL_GetError());
    std::exit(kStatusOpenAudioFailed);
  }
  if (!formatIsUsable(granted)) {
    std::fprintf(stderr,
                 "%s: the sound device offers %d Hz, format 0x%04x, %d channels; the music "
                 "needs 44100 Hz, signed 16-bit little-endian (0x8010), 2 channels\n",
                 edition.programName, granted.freq, granted.format, granted.channels);
    return leaveEarly(kStatusWrongAudioFormat);
  }

  SDL_Surface* screen =
      SDL_SetVideoMode(layout.width, layout.height, 16, static_cast<Uint32>(layout.videoFlags));
  if (screen == nullptr) {
    std::fprintf(stderr, "%s: cannot open a %dx%d %s (%s): %s\n", edition.programName, layout.width,
                 layout.height, layout.screenKind, layout.screenNeeds, SDL_GetError());
    return leaveEarly(kStatusNoWindow);
  }
  if (!isVisibleVideoDriver()) {
    std::fprintf(stderr, "%s: no graphical display is available; start it from a desktop session\n",
                 edition.programName);
    return leaveEarly(kStatusNoWindow);
  }
  SDL_WM_SetCaption(kCaption, nullptr);
  host->setScreen(screen);

  if (!loadStartMaterial(*engine)) {
    std::printf("Couldn't load drum_sample.wav: %s\n", SDL_GetError());
    return leaveEarly(-1);
  }
  drawAboutScreen(screen, layout, host->textStyle());
  drawPicture(screen, layout);
  SDL_Flip(screen);

  startSong(*engine);
  runMainLoop(*engine, *host, layout);

  TTF_Quit();
  SDL_Quit();
  return 0;
}

}  // namespace quorvane
