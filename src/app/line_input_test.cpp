#include "app/line_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane {
namespace {

using State = LineInput::State;

LineInput type(const std::vector<int>& symbols, size_t capacity = 255) {
  LineInput line(capacity);
  for (int symbol : symbols) line.key(symbol);
  return line;
}

TEST(LineInput, KeySequences) {
  struct Case {
    std::vector<int> keys;
    State state;
    const char* text;
  } cases[] = {
      {{'1', '2', SDLK_BACKSPACE, '5'}, State::typing, "15"},
      {{'1', '2', SDLK_BACKSPACE, '5', SDLK_RETURN}, State::returned, "15"},
      {{'7', SDLK_ESCAPE}, State::escaped, "7"},
      {{SDLK_BACKSPACE, '3', SDLK_RETURN}, State::returned, "3"},
      {{SDLK_RETURN}, State::returned, ""},
      // The keys after the ending key are not the line's: a seek key queued
      // behind Return stays a seek key, and Return after Escape changes nothing.
      {{'4', SDLK_ESCAPE, '2', SDLK_RETURN}, State::escaped, "4"},
      {{'4', '0', SDLK_RETURN, 'j', '9', SDLK_BACKSPACE, SDLK_ESCAPE}, State::returned, "40"},
      // Keypad 8 (264) erases like Backspace, keypad minus (269) ends like Return.
      {{'9', '8', SDLK_KP8, SDLK_KP_MINUS}, State::returned, "9"},
      // Accepted: 32..57, 65..90, 97..122; ignored: 58..64, 91..96, 123..127, controls.
      {{' ', '!', '/', '0', ':', '@', 'A', 'Z', '[', '`', 'a', 'z', '{', 127, 9, SDLK_RETURN},
       State::returned,
       " !/0AZaz"},
  };
  for (const Case& c : cases) {
    const LineInput line = type(c.keys);
    EXPECT_EQ(line.state(), c.state) << c.text;
    EXPECT_EQ(line.text(), c.text);
  }
}

TEST(LineInput, TypingPastTheCapacityIsIgnored) {
  std::vector<int> keys(300, '9');
  keys.push_back(SDLK_BACKSPACE);
  keys.push_back('1');
  keys.push_back(SDLK_RETURN);
  EXPECT_EQ(type(keys, 7).text(), "9999991");
  EXPECT_EQ(type(keys).text(), std::string(254, '9') + "1");
}

}  // namespace
}  // namespace quorvane
