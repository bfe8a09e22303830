/*
 * Drives inputData with scripted key symbols instead of a keyboard and checks its result and the
 * text left in the buffer. A script goes through type(), which wraps it in a ScriptedKeys source
 * and hands back both values for comparison.
 */
#include "app/line_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane {
namespace {

// Plays back a list of key symbols as key-down events, one per poll.
class ScriptedKeys : public EventSource {
 public:
  explicit ScriptedKeys(std::vector<int> symbols) : symbols_(std::move(symbols)) {}
  // Once the script is used up this stays false, which ends inputData's inner loop. The whole
  // script is therefore taken in one pass, and it must hold Return or Escape, or inputData would
  // never come back.
  bool poll(SDL_Event* event) override {
    if (next_ == symbols_.size()) return false;
    *event = {};
    event->type = SDL_KEYDOWN;
    event->key.keysym.sym = static_cast<SDLKey>(symbols_[next_++]);
    return true;
  }
  void delay(Uint32) override {}
  void present(SDL_Surface*) override {}

 private:
  std::vector<int> symbols_;
  size_t next_ = 0;
};

struct Typed {
  int result;
  std::string text;
};

// The buffer starts full of 'x', so the text read back ends in the right place only if inputData
// wrote the closing zero itself.
Typed type(std::vector<int> symbols, size_t capacity = 256) {
  ScriptedKeys keys(std::move(symbols));
  std::vector<char> answer(capacity, 'x');
  const int result =
      inputData(nullptr, answer.data(), capacity, "Enter measure to jump to", TextStyle{}, keys);
  return {result, answer.data()};
}

TEST(LineInput, KeySequences) {
  struct Case {
    std::vector<int> keys;
    int result;
    const char* text;
  } cases[] = {
      {{'1', '2', SDLK_BACKSPACE, '5', SDLK_RETURN}, 1, "15"},
      {{'7', SDLK_ESCAPE}, 0, "7"},
      {{SDLK_BACKSPACE, '3', SDLK_RETURN}, 1, "3"},
      {{SDLK_RETURN}, 1, ""},
      // Keys queued behind the ending key still count; Return after Escape stays 0.
      {{'4', SDLK_ESCAPE, '2', SDLK_RETURN}, 0, "42"},
      // Keypad 8 (264) erases like Backspace, keypad minus (269) ends like Return.
      {{'9', '8', SDLK_KP8, SDLK_KP_MINUS}, 1, "9"},
      // Accepted: 32..57, 65..90, 97..122; ignored: 58..64, 91..96, 123..127, controls.
      {{' ', '!', '/', '0', ':', '@', 'A', 'Z', '[', '`', 'a', 'z', '{', 127, 9, SDLK_RETURN},
       1,
       " !/0AZaz"},
  };
  for (const Case& c : cases) {
    const Typed typed = type(c.keys);
    EXPECT_EQ(typed.result, c.result) << c.text;
    EXPECT_EQ(typed.text, c.text);
  }
}

// With 8 bytes the first seven nines fit and the other 293 are dropped. Backspace then leaves six,
// and '1' takes the freed place; had the dropped keys been counted, it would have erased one of
// those instead.
TEST(LineInput, TypingPastTheBufferIsIgnored) {
  std::vector<int> keys(300, '9');
  keys.push_back(SDLK_BACKSPACE);
  keys.push_back('1');
  keys.push_back(SDLK_RETURN);
  const Typed typed = type(keys, 8);
  EXPECT_EQ(typed.text, "9999991");
}

}  // namespace
}  // namespace quorvane
