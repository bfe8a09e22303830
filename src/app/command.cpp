/*
 * Maps a key or a media player call to one command, or to nothing where the song is not to change.
 * No state is kept here: the caller says whether the user has paused, and only Space and playPause
 * depend on it.
 */
#include "app/command.h"

namespace quorvane {

namespace {

Command pauseOrPlay(bool pausedByUser) {
  return pausedByUser ? Command::play : Command::pause;
}

}  // namespace

std::optional<Command> commandForKey(SDLKey key, bool pausedByUser) {
  switch (key) {
    case SDLK_ESCAPE:
      return Command::quit;
    case SDLK_SPACE:
      return pauseOrPlay(pausedByUser);
    case SDLK_b:
      return Command::back;
    case SDLK_n:
      return Command::forward;
    case SDLK_j:
      return Command::jump;
    case SDLK_r:
      return Command::restart;
    // Beside each other on most keyboards; + is = unshifted.
    case SDLK_s:
      return Command::sleep;
    case SDLK_c:
      return Command::sound;
    case SDLK_MINUS:
      return Command::quieter;
    case SDLK_EQUALS:
    case SDLK_PLUS:
      return Command::louder;
    default:
      return std::nullopt;
  }
}

std::optional<Command> commandForCall(PlayerCall call, bool pausedByUser) {
  switch (call) {
    case PlayerCall::playPause:
      return pauseOrPlay(pausedByUser);
    case PlayerCall::play:
      return Command::play;
    // The song has no end to stop at: Stop pauses it.
    case PlayerCall::pause:
    case PlayerCall::stop:
      return Command::pause;
    case PlayerCall::next:
      return Command::forward;
    case PlayerCall::previous:
      return Command::back;
    case PlayerCall::quit:
      return Command::quit;
    // A Command carries no number, so the caller has to take the volume, or the position for a
    // seek, from elsewhere.
    case PlayerCall::volume:
      return Command::volume;
    case PlayerCall::seek:
    case PlayerCall::setPosition:
      return Command::seek;
    case PlayerCall::raise:
      return std::nullopt;
  }
  // With no default in the switch, a compiler can warn of a PlayerCall left without a case; this
  // return answers for a value no case names.
  return std::nullopt;
}

}  // namespace quorvane
