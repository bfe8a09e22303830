/*
 * Turns key symbols into a line of text and shows it behind a prompt. A key changes only the text
 * and a flag; the drawing waits for the next redraw, so several keys between two redraws cost one
 * flip. Once a key has ended the line, its text stays readable, also after the prompt is blanked.
 */
#include "app/line_input.h"

#include <cstring>

namespace quorvane {

namespace {

constexpr const char* kField = ">_______________<";
constexpr const char* kBlank = "                                                              ";
constexpr int kPromptGrey = 10;
constexpr int kFieldGrey = 11;
constexpr int kAnswerGrey = 13;
constexpr int kBlankGrey = 7;
constexpr int kPixelsPerPromptCharacter = 10;

constexpr signed char kReturn = 13;
constexpr signed char kEscape = 27;
constexpr signed char kBackspace = 8;

// The range from space to '9' takes in punctuation such as '#' and '-', but ':' (58) falls
// outside. Bytes from 128 up are negative here and fail every range.
bool isAccepted(signed char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= ' ' && c <= '9');
}

}  // namespace

LineInput::State LineInput::key(int symbol) {
  if (state_ != State::typing) return state_;
  const auto c = static_cast<signed char>(symbol & 0xff);
  if (c == kReturn) {
    state_ = State::returned;
  } else if (c == kEscape) {
    state_ = State::escaped;
  } else if (c == kBackspace) {
    // pop_back on an empty string is undefined, so Backspace at an empty line does nothing.
    if (!text_.empty()) text_.pop_back();
  } else if (isAccepted(c) && text_.size() < capacity_) {
    text_.push_back(c);
  }
  return state_;
}

LinePrompt::LinePrompt(SDL_Surface* surface, const char* prompt, const TextStyle& style,
                       size_t capacity)
    : surface_(surface),
      prompt_(prompt),
      style_(style),
      promptWidth_(kPixelsPerPromptCharacter * static_cast<int>(std::strlen(prompt))),
      line_(capacity) {
  draw(prompt_, kPromptGrey, 0);
  // A prompt of 24 characters gives a width of 240: the field starts at 239 here and at 230 in
  // redraw, each plus kTextMargin.
  draw(kField, kFieldGrey, promptWidth_ - 1);
  show();
}

bool LinePrompt::key(int symbol) {
  changed_ = true;
  return line_.key(symbol) != LineInput::State::typing;
}

void LinePrompt::redraw() {
  if (!changed_) return;
  changed_ = false;
  // The field goes first, as the text is drawn over it.
  draw(kField, kFieldGrey, promptWidth_ - 10);
  draw(line_.text().c_str(), kAnswerGrey, promptWidth_);
  show();
}

void LinePrompt::close() {
  // Forces the draw even when no key came since the last one.
  changed_ = true;
  redraw();
  draw(kBlank, kBlankGrey, 0);
  draw(kBlank, kBlankGrey, promptWidth_ - 10);
  show();
}

void LinePrompt::draw(const char* text, int grey, int x) const {
  drawTextAt(surface_, text, grey, x + kTextMargin, style_.inputTop, kSmallTextSize, style_);
}

void LinePrompt::show() const {
  if (surface_ != nullptr) SDL_Flip(surface_);
}

}  // namespace quorvane
