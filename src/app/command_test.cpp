/*
 * Checks both mappings from tables whose rows hold an input, the pause state and the command
 * expected. Space, playPause, play and pause appear in both states, which tells the toggles from
 * the calls that ask for a fixed state.
 */
#include "app/command.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

TEST(Command, KeysGiveTheCommandsOfTheKeyTable) {
  struct Case {
    // The low 8 bits of 269 are 13, the value of SDLK_RETURN, so a lookup that cut the key to a
    // byte would confuse the two.
    int key;
    bool paused;
    // An empty optional equals only another empty one, so a nullopt row fails as soon as its key
    // gives any command.
    std::optional<Command> command;
  } cases[] = {
      {SDLK_ESCAPE, false, Command::quit},
      {SDLK_SPACE, false, Command::pause},
      {SDLK_SPACE, true, Command::play},
      {SDLK_b, true, Command::back},
      {SDLK_n, false, Command::forward},
      {SDLK_j, false, Command::jump},
      {SDLK_r, true, Command::restart},
      {SDLK_s, true, Command::sleep},
      {SDLK_c, false, Command::sound},
      {SDLK_MINUS, false, Command::quieter},
      {SDLK_EQUALS, true, Command::louder},
      {SDLK_PLUS, false, Command::louder},
      // Only the whole symbol counts here: keypad minus (269) ends a prompt
      // through its low 8 bits, but is no key of the song.
      {SDLK_RETURN, false, std::nullopt},
      {SDLK_KP_MINUS, false, std::nullopt},
      {SDLK_p, false, std::nullopt},
      {SDLK_1, true, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(commandForKey(static_cast<SDLKey>(c.key), c.paused), c.command)
        << c.key << (c.paused ? " paused" : " playing");
  }
}

TEST(Command, MediaPlayerCallsGiveTheCommandsOfTheirKeys) {
  struct Case {
    PlayerCall call;
    bool paused;
    std::optional<Command> command;
  } cases[] = {
      {PlayerCall::playPause, false, Command::pause},
      {PlayerCall::playPause, true, Command::play},
      // Play and Pause ask for a state, whatever the song is in.
      {PlayerCall::play, false, Command::play},
      {PlayerCall::play, true, Command::play},
      {PlayerCall::pause, false, Command::pause},
      {PlayerCall::pause, true, Command::pause},
      {PlayerCall::stop, false, Command::pause},
      {PlayerCall::next, true, Command::forward},
      {PlayerCall::previous, false, Command::back},
      {PlayerCall::quit, false, Command::quit},
      {PlayerCall::volume, true, Command::volume},
      {PlayerCall::seek, false, Command::seek},
      {PlayerCall::setPosition, true, Command::seek},
      {PlayerCall::raise, false, std::nullopt},
  };
  // EXPECT_EQ lets the loop go on after a failure, so the message names the call, by number, and
  // the pause state to tell which row it was.
  for (const Case& c : cases) {
    EXPECT_EQ(commandForCall(c.call, c.paused), c.command)
        << static_cast<int>(c.call) << (c.paused ? " paused" : " playing");
  }
}

}  // namespace
}  // namespace quorvane
