#include "app/event_loop.h"

#include <SDL.h>

#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <utility>

#include "app/command.h"
#include "app/line_input.h"
#include "app/mpris_service.h"
#include "app/screen.h"
#include "app/section_track.h"
#include "app/setting_file.h"
#include "app/sleep_timer.h"
#include "app/song_controls.h"
#include "app/sound_choice.h"
#include "app/volume.h"
#include "app/window_raise.h"
#include "score/audio_format.h"
#include "score/clock_text.h"
#include "song/song_driver.h"

namespace quorvane {

namespace {

constexpr const char* kJumpPrompt = "Enter measure to jump to";
// What the jump prompt keeps: a buffer of 256 with its terminating zero.
constexpr size_t kJumpTextCapacity = 255;
// SDL 1.2 cannot wait for an event with a timeout, so the loop looks at its
// keys, the measure's work and the clock at this interval: a key is answered
// within 25 ms, the work has a whole measure of slack, and the clock moves
// only when the device takes its next buffer, every 95 or 186 ms. Every look
// costs a wake-up, its sleep and a read of the display's connection: at
// 10 ms they were a fifth of the processor time of steady play.
constexpr Uint32 kPollInterval = 25;

// The time of day `milliseconds` from now, as "23:30".
std::string timeOfDayIn(uint32_t milliseconds) {
  const time_t at = time(nullptr) + (milliseconds + 999) / 1000;
  tm local{};
  localtime_r(&at, &local);
  char text[8];
  std::strftime(text, sizeof text, "%H:%M", &local);
  return text;
}

// The state line: "Paused", the sleep timer's minutes and seconds left, or
// neither, padded to one width.
std::string stateText(bool paused, uint32_t sleepLeft) {
  char text[64];
  const uint32_t seconds = (sleepLeft + 999) / 1000;
  if (sleepLeft > 0) {
    std::snprintf(text, sizeof text, "%-8s sleeps in %um %02us%20s", paused ? "Paused" : "",
                  seconds / 60, seconds % 60, "");
  } else {
    std::snprintf(text, sizeof text, "%-8s%44s", paused ? "Paused" : "", "");
  }
  return text;
}

int64_t microsecondsInto(const PlayingPosition& playing) {
  constexpr int64_t kMicrosecondsPerSecond = 1'000'000;
  return int64_t{playing.loopPos} * kMicrosecondsPerSecond / kBytesPerSecond;
}

// The main loop's state between passes. The jump prompt is one of its
// states: while it is open the keys go to the line typed, the device is held,
// and the song's work, the media player and the clock are served as ever.
class MainLoop {
 public:
  MainLoop(Engine& engine, SdlHost& host, const ScreenLayout& layout, MprisService* player,
           double sleepMinutes)
      : engine_(engine), host_(host), layout_(layout), player_(player), song_(engine) {
    volume_ = song_.volume();
    sound_ = song_.sound();
    setSleep(sleepMinutes);
  }

  void run() {
    while (running_) {
      mainLoopStep(engine_);
      takeEvents();
      serveSleepTimer();
      const PlayingPosition playing = song_.playing();
      if (player_ != nullptr) serveMediaPlayer(playing);
      if (jumpPrompt_) jumpPrompt_->redraw();
      if (!song_.pausedByUser()) updateClock(playing);
      updateStateLine();
      // A replay runs its measures back to back; between them the loop sleeps.
      if (song_.replayDue()) continue;
      host_.presentHeldBack();
      SDL_Delay(kPollInterval);
    }
  }

 private:
  void takeEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_KEYDOWN) {
        takeKey(event.key.keysym.sym);
      } else if (event.type == SDL_QUIT) {
        running_ = false;
      }
      SDL_Delay(1);
    }
  }

  // A key ends or adds to the line at an open prompt; the keys after the one
  // that ends it are commands again.
  void takeKey(SDLKey key) {
    if (jumpPrompt_) {
      if (jumpPrompt_->key(key)) jumpToTyped();
    } else if (const std::optional<Command> command = commandForKey(key, song_.pausedByUser())) {
      obey(*command, {});
    }
  }

  // `asked` holds what a media player's call asks for.
  void obey(Command command, const PlayerRequest& asked) {
    switch (command) {
      case Command::pause:
        song_.setPausedByUser(true);
        break;
      case Command::play:
        song_.setPausedByUser(false);
        break;
      case Command::back:
        song_.back();
        break;
      case Command::forward:
        song_.forward();
        break;
      case Command::restart:
        song_.restart();
        break;
      case Command::jump:
        // The measure is asked for first, the song standing still; the
        // line's end makes the jump.
        song_.openJumpPrompt();
        jumpPrompt_.emplace(host_.screen(), kJumpPrompt, host_.textStyle(), kJumpTextCapacity);
        break;
      case Command::quieter:
        keepVolume(steppedVolume(volume_, -1));
        break;
      case Command::louder:
        keepVolume(steppedVolume(volume_, 1));
        break;
      case Command::volume:
        keepVolume(clampedVolume(asked.volume, volume_));
        break;
      case Command::seek:
        seekAsked(asked);
        break;
      case Command::sleep:
        setSleep(nextSleepMinutes(sleep_.minutesSet()));
        break;
      case Command::sound:
        keepSound(otherSound(sound_));
        break;
      case Command::quit:
        running_ = false;
        break;
    }
  }

  // The media player's Seek and SetPosition jump as j does, to the measure
  // that holds the place asked for; an open prompt still holds the song.
  void seekAsked(const PlayerRequest& asked) {
    const PlayingPosition playing = song_.playing();
    const int64_t place = placeInTrack(playing.measure, microsecondsInto(playing));
    const std::optional<uint32_t> measure =
        asked.call == PlayerCall::seek ? measureForSeek(playing.measure, place, asked.microseconds)
                                       : measureForPlace(playing.measure, asked.microseconds);
    if (!measure) return;
    song_.jumpTo(*measure);
    if (jumpPrompt_) song_.openJumpPrompt();
  }

  // The volume heard at once and kept for the next run; a volume that
  // cannot be kept still plays.
  void keepVolume(double volume) {
    if (volume == volume_) return;
    volume_ = volume;
    writeSettingFile(kVolumeFile, volumeText(volume));
  }

  // Heard from the next measure on and kept for the next run; a choice
  // that cannot be kept is still heard.
  void keepSound(Sound sound) {
    sound_ = sound;
    song_.chooseSound(sound);
    writeSettingFile(kSoundFile, soundText(sound));
  }

  void setSleep(double minutes) {
    sleep_.set(SDL_GetTicks(), minutes);
    sleepsAt_.clear();
    if (minutes > 0) sleepsAt_ = timeOfDayIn(sleep_.left(SDL_GetTicks()));
  }

  // The volume heard, through the sleep timer's fade, every pass. Once the
  // fade has ended the song pauses, its position kept, and stays silent until
  // the user plays it again, a seek included.
  void serveSleepTimer() {
    const uint32_t now = SDL_GetTicks();
    if (sleep_.faded(now)) {
      song_.setPausedByUser(true);
      setSleep(0);
      sleptOut_ = true;
    }
    if (sleptOut_ && !song_.pausedByUser()) sleptOut_ = false;
    song_.setVolume(sleptOut_ ? 0 : volume_ * sleep_.fade(now));
  }

  // Return and Escape both jump, to the text typed so far.
  void jumpToTyped() {
    jumpPrompt_->close();
    const std::string typed = jumpPrompt_->line().text();
    jumpPrompt_.reset();
    // The prompt's blanking runs into the picture; put it back.
    drawPicture(host_.screen(), layout_);
    host_.flip();
    // Whatever the prompt covered is drawn again, the clock too.
    clockShown_.clear();
    song_.jump(typed);
  }

  // The media player's calls are obeyed as keys are. The sound menu hears of
  // the section playing, the place in it, the user's pause, the volume and
  // the sound; a replay runs through
  // its measures in silence, and only where it lands is told.
  void serveMediaPlayer(const PlayingPosition& playing) {
    const int64_t place = placeInTrack(playing.measure, microsecondsInto(playing));
    for (const PlayerRequest& request : player_->process(place)) {
      if (request.call == PlayerCall::raise) raiseWindow();
      if (const std::optional<Command> command =
              commandForCall(request.call, song_.pausedByUser())) {
        obey(*command, request);
      }
    }
    // Where a replay lands (a seek's, or the start's) the position jumps.
    if (song_.replayDue()) {
      replayTold_ = false;
      return;
    }
    if (!replayTold_) {
      player_->seeked(place);
      replayTold_ = true;
    }
    player_->publish({.measure = playing.measure,
                      .paused = song_.pausedByUser(),
                      .volume = volume_,
                      .sleepsAt = sleepsAt_,
                      .clean = sound_ == Sound::clean});
  }

  // Draws the clock when its text has changed or the song drew, which may
  // have covered it, and shows only its area; during a replay it is shown
  // with the song's drawing.
  void updateClock(const PlayingPosition& playing) {
    std::string text = clockText(playing.measure, playing.loopPos);
    if (text == clockShown_ && host_.songDraws() == songDrawsSeen_) return;
    show(drawText(host_.screen(), text.c_str(), layout_.clockGrey, layout_.clockX,
                  layout_.clockLine, layout_.clockSize, host_.textStyle()));
    clockShown_ = std::move(text);
    songDrawsSeen_ = host_.songDraws();
  }

  // "Paused", the sleep timer's time left and the sound, drawn when they change or the
  // song drew; padded, so each text covers the one before.
  void updateStateLine() {
    std::string text = stateText(song_.pausedByUser(), sleep_.left(SDL_GetTicks()));
    if (text != stateShown_ || sound_ != soundShown_ || host_.songDraws() != stateDrawsSeen_) {
      show(drawText(host_.screen(), text.c_str(), layout_.clockGrey, layout_.stateX,
                    layout_.stateLine, layout_.stateSize, host_.textStyle()));
      // The clean sound is named, the song's own sound is not, as a pause
      // is and play is not. Padded as the state is, so that the spaces,
      // narrower than letters, cover the name; after the state, which may
      // run into it.
      char sound[32];
      std::snprintf(sound, sizeof sound, "%-24s", sound_ == Sound::clean ? soundName(sound_) : "");
      show(drawText(host_.screen(), sound, layout_.clockGrey, layout_.soundX, layout_.stateLine,
                    layout_.stateSize, host_.textStyle()));
    }
    stateShown_ = std::move(text);
    soundShown_ = sound_;
    stateDrawsSeen_ = host_.songDraws();
  }

  // Shows only the area drawn; during a replay it is shown with the song's
  // drawing.
  void show(const SDL_Rect& drawn) {
    if (song_.replayDue()) {
      host_.flip();
    } else {
      SDL_UpdateRect(host_.screen(), drawn.x, drawn.y, drawn.w, drawn.h);
    }
  }

  Engine& engine_;
  SdlHost& host_;
  const ScreenLayout& layout_;
  MprisService* player_;
  SongControls song_;
  bool running_ = true;
  std::optional<LinePrompt> jumpPrompt_;
  double volume_ = 1;
  Sound sound_ = Sound::exact;
  SleepTimer sleep_;
  std::string sleepsAt_;  // the time of day it runs out, for the media player
  bool sleptOut_ = false;
  bool replayTold_ = true;  // the media player has heard where the last replay landed
  std::string stateShown_;
  std::optional<Sound> soundShown_;
  uint64_t stateDrawsSeen_ = 0;
  std::string clockShown_;
  uint64_t songDrawsSeen_ = 0;
};

}  // namespace

void runMainLoop(Engine& engine, SdlHost& host, const ScreenLayout& layout, double sleepMinutes,
                 MprisService* player) {
  MainLoop(engine, host, layout, player, sleepMinutes).run();
}

}  // namespace quorvane
