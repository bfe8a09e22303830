#pragma once
#include <SDL.h>

#include <optional>

#include "app/mpris_service.h"

namespace quorvane {

// What the user can ask of the program, by key or through the media player.
// Pause and play are states asked for, not a toggle: the media player's
// Pause on a paused song must leave it paused.
enum class Command {
  pause,
  play,
  back,     // the last 32 measures again
  forward,  // 64 measures on
  restart,  // the start of the second section
  jump,     // to a measure asked for at the prompt
  quieter,  // the volume a tenth down
  louder,   // the volume a tenth up
  volume,   // the volume the media player asks for
  seek,     // the jump to the measure a media player's Seek or SetPosition names
  sleep,    // the sleep timer's next setting
  sound,    // the other sound, exact or clean, from the next measure on
  quit,
};

// The command a key gives outside the jump prompt, or nothing for a key that
// does nothing. Space asks for the state the song is not in.
std::optional<Command> commandForKey(SDLKey key, bool pausedByUser);

// The command a media player call gives; nothing for Raise, which moves the
// window and not the song.
std::optional<Command> commandForCall(PlayerCall call, bool pausedByUser);

}  // namespace quorvane
