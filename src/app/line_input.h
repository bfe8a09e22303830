#pragma once
#include <SDL.h>

#include <cstddef>
#include <string>

#include "app/text.h"

namespace quorvane {

// The line typed at a prompt, one key at a time. Return or Escape ends it,
// and an ended line takes no more keys: whatever is typed after them is the
// program's again.
class LineInput {
 public:
  enum class State { typing, returned, escaped };

  // Keeps up to `capacity` characters; further characters are ignored.
  explicit LineInput(size_t capacity) : capacity_(capacity) {}

  // Applies a key by the low 8 bits of its symbol, so that keypad 8 (264)
  // erases and keypad minus (269) returns. Returns the state after it.
  State key(int symbol);

  State state() const { return state_; }
  const std::string& text() const { return text_; }

 private:
  size_t capacity_;
  std::string text_;
  State state_ = State::typing;
};

// A prompt on the window's input line with the line typed at it: the prompt
// and its field are drawn when it opens, the field and the text again
// whenever the main loop asks, and both blanked when it closes. Each draw is
// shown at once. Main thread.
class LinePrompt {
 public:
  LinePrompt(SDL_Surface* surface, const char* prompt, const TextStyle& style, size_t capacity);

  // Takes a key; true when it ended the line.
  bool key(int symbol);
  const LineInput& line() const { return line_; }

  // Draws the field and the text typed so far, once a key has come since the
  // last draw, or first after the opening.
  void redraw();
  // Draws the field and the text a last time, then blanks the prompt's line.
  void close();

 private:
  void draw(const char* text, int grey, int x) const;
  void show() const;

  SDL_Surface* surface_;
  const char* prompt_;
  TextStyle style_;
  int promptWidth_;
  LineInput line_;
  bool changed_ = true;
};

}  // namespace quorvane
