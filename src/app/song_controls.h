#pragma once
#include <cstdint>
#include <string_view>

#include "app/sound_choice.h"

namespace quorvane {

class Engine;

// Where the song is heard: the measure playing and the bytes of it played.
struct PlayingPosition {
  uint32_t measure = 0;
  uint32_t loopPos = 0;
};

// The song as the program's commands move it and as the window and the media
// player read it: the programs reach the song's position and pause only
// through here. A seek holds the device itself, once; the user's pause is
// asked for as a state, so asking twice changes nothing.
// Main thread.
class SongControls {
 public:
  explicit SongControls(Engine& engine) : engine_(engine) {}

  void setPausedByUser(bool paused);
  void back();
  void forward();
  void restart();
  // j: the device stands still from the prompt's opening to its jump.
  void openJumpPrompt();
  // To the measure typed at the prompt (see seekJump); a pause or play asked
  // for while the prompt was open holds after the jump.
  void jump(std::string_view typed);
  // The media player's seeks: the jump that j makes, to `measure`.
  void jumpTo(uint32_t measure);

  // From 0 to 1, full volume playing the mix's bytes untouched.
  void setVolume(double volume);
  double volume() const;
  // Heard from the next measure start on, crossing over without a step.
  void chooseSound(Sound sound);
  Sound sound() const;

  bool pausedByUser() const;
  // While a silent replay runs, the measure playing is one it passes through.
  bool replayDue() const;
  // Read as a pair under the audio lock.
  PlayingPosition playing() const;

 private:
  Engine& engine_;
};

}  // namespace quorvane
