#include "app/sdl_program.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "app/desktop_session.h"
#include "app/device_format.h"
#include "app/error_box.h"
#include "app/event_loop.h"
#include "app/program_options.h"
#include "app/screen.h"
#include "app/screen_saver.h"
#include "app/sdl_host.h"
#include "app/setting_file.h"
#include "app/software_presentation.h"
#include "app/sound_choice.h"
#include "app/text.h"
#include "app/volume.h"
#include "platform/large_blocks.h"
#include "score/audio_format.h"
#include "score/data_files.h"
#include "song/engine.h"
#include "song/position_store.h"
#include "song/song_driver.h"
#include "song/song_position.h"

namespace quorvane {

namespace {

constexpr const char* kCaption = "Q U O R V A N E";
constexpr int kStatusNoSdl = 1;
constexpr int kStatusOpenAudioFailed = 1;
constexpr int kStatusNoWindow = 1;
constexpr int kStatusNoFont = 1;
constexpr int kStatusWrongAudioFormat = 1;
constexpr int kStatusNoDrumKit = -1;
constexpr int kStatusAlreadyPlaying = 0;
constexpr int kStatusUsage = 2;

// A start-up stage: nothing when it succeeded, or the exit status of a
// start-up that cannot go on.
using StageFailure = std::optional<int>;

void audioCallback(void* userdata, Uint8* stream, int len) {
  static_cast<Transport*>(userdata)->feed(stream, len);
}

TextStyle textStyleOf(const ScreenLayout& screen) {
  return {.fixedLinePitch = screen.fixedLinePitch,
          .redTint = screen.redTint,
          .inputTop = screen.inputTop};
}

// Without a display SDL falls back to drivers that draw nowhere; a window
// nobody can see is no window.
bool isVisibleVideoDriver() {
  char name[64] = {};
  if (SDL_VideoDriverName(name, sizeof name) == nullptr) return false;
  return std::strcmp(name, "offscreen") != 0 && std::strcmp(name, "dummy") != 0;
}

StageFailure checkFont(const Edition& edition) {
  if (TTF_Font* font = TTF_OpenFont(kFontFile, kSmallTextSize)) {
    TTF_CloseFont(font);
    return std::nullopt;
  }
  std::fprintf(stderr, "%s: cannot open the font %s in the working directory: %s\n",
               edition.programName, kFontFile, TTF_GetError());
  return kStatusNoFont;
}

// A device that cannot be opened at all ends the process at once, after a
// box that says so: started from a menu, nobody reads standard error.
StageFailure openSound(const Edition& edition, Engine& engine) {
  SDL_AudioSpec wanted = {};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16LSB;
  wanted.channels = kChannels;
  wanted.samples = static_cast<Uint16>(edition.deviceSamples);
  wanted.callback = audioCallback;
  wanted.userdata = &engine.transport();
  SDL_AudioSpec granted = {};
  if (SDL_OpenAudio(&wanted, &granted) < 0) {
    const std::string reason = SDL_GetError();
    std::fprintf(stderr, "AudioMixer, Unable to open audio: %s\n", reason.c_str());
    showErrorBox((std::string(edition.programName) +
                  " cannot play: the sound device could not be opened (" + reason + ")")
                     .c_str());
    std::exit(kStatusOpenAudioFailed);
  }
  if (formatIsUsable(granted)) return std::nullopt;
  std::fprintf(stderr,
               "%s: the sound device offers %d Hz, format 0x%04x, %d channels; the music "
               "needs %d Hz, signed 16-bit little-endian (0x%04x), %d channels\n",
               edition.programName, granted.freq, granted.format, granted.channels, kSampleRate,
               AUDIO_S16LSB, kChannels);
  return kStatusWrongAudioFormat;
}

StageFailure openScreen(const Edition& edition, SdlHost& host) {
  const ScreenLayout& layout = edition.screen;
  SDL_Surface* screen =
      SDL_SetVideoMode(layout.width, layout.height, 16, static_cast<Uint32>(layout.videoFlags));
  if (screen == nullptr) {
    std::fprintf(stderr, "%s: cannot open a %dx%d %s (%s): %s\n", edition.programName, layout.width,
                 layout.height, layout.screenKind, layout.screenNeeds, SDL_GetError());
    return kStatusNoWindow;
  }
  if (!isVisibleVideoDriver()) {
    std::fprintf(stderr, "%s: no graphical display is available; start it from a desktop session\n",
                 edition.programName);
    return kStatusNoWindow;
  }
  SDL_WM_SetCaption(kCaption, nullptr);
  host.setScreen(screen);
  return std::nullopt;
}

StageFailure loadMaterial(Engine& engine) {
  if (loadStartMaterial(engine)) return std::nullopt;
  std::printf("Couldn't load %s: %s\n", kDrumKitFile, SDL_GetError());
  return kStatusNoDrumKit;
}

void showAboutScreen(SdlHost& host, const ScreenLayout& layout) {
  drawAboutScreen(host.screen(), layout, host.textStyle());
  drawPicture(host.screen(), layout);
  host.present();
}

// Ends SDL. After a start-up that cannot go on too: the sound device's
// thread would otherwise keep running while the process unloads its
// libraries, and crash it on the way out.
int leave(int status) {
  closeFonts();
  TTF_Quit();
  SDL_Quit();
  return status;
}

// The sound the listener chose last; a file that holds no choice is said
// to be ignored, and left for the next choice to replace.
std::optional<Sound> rememberedSound(const char* programName) {
  const std::optional<std::string> kept = readSettingFile(kSoundFile);
  if (!kept) return std::nullopt;
  const std::optional<Sound> sound = parseSound(*kept);
  if (!sound) {
    std::fprintf(stderr, "%s: %s holds neither \"exact\" nor \"clean\"; it is ignored\n",
                 programName, kSoundFile);
  }
  return sound;
}

}  // namespace

int runProgram(const Edition& edition, int argc, const char* const* argv) {
  returnLargeBlocksWhenFreed();
  std::string error;
  const std::optional<ProgramOptions> options =
      parseProgramOptions(argc, argv, std::getenv("QUORVANE_CLEAN"), error);
  if (!options) {
    std::fprintf(stderr, "%s: %s\n", edition.programName, error.c_str());
    return kStatusUsage;
  }
  if (options->action == ProgramOptions::Action::kHelp) {
    std::fputs(programUsage(edition.programName).c_str(), stdout);
    return 0;
  }
  if (options->action == ProgramOptions::Action::kVersion) {
    std::printf("%s %s\n", edition.programName, QUORVANE_VERSION);
    return 0;
  }
  // Worker threads may outlive the main loop; the state they use never dies
  // and stays reachable until the process ends.
  static auto* const host = new SdlHost(textStyleOf(edition.screen));
  static auto* const positions = new FilePositionStore("");
  static auto* const engine = new Engine(*host, edition, *positions, "");
  // Both sounds are mixed, so the listener can switch; before the device starts.
  engine->mixer().makeSwitchable(startingSound(options->sound, rememberedSound(edition.programName),
                                               options->unremembered) == Sound::clean);
  if (const std::optional<std::string> kept = readSettingFile(kVolumeFile)) {
    if (const std::optional<double> volume = parseVolume(*kept)) {
      engine->transport().startGain(gainOf(*volume));
    }
  }

  DesktopSession desktop;
  if (!joinDesktop(edition.programName, desktop)) return kStatusAlreadyPlaying;

  // The start-up replay's digits are computed while the rest starts up.
  engine->readStartPosition();
  askStartReplayDigits(*engine);

  preferSoftwarePresentation();
  allowScreenSaver();
  if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_TIMER) < 0) {
    std::printf("Unable to init SDL: %s\n", SDL_GetError());
    return kStatusNoSdl;
  }
  TTF_Init();
  StageFailure failure = checkFont(edition);
  if (!failure) failure = openSound(edition, *engine);
  if (!failure) failure = openScreen(edition, *host);
  if (!failure) failure = loadMaterial(*engine);
  if (failure) return leave(*failure);

  showAboutScreen(*host, edition.screen);
  showPictureInSoundMenu(desktop);
  startSong(*engine);
  runMainLoop(*engine, *host, edition.screen, options->sleepMinutes, desktop.player.get());
  return leave(0);
}

}  // namespace quorvane
