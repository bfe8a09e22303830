/*
 * Runs a one-line prompt that keeps control until Return or Escape. Each pass drains the pending
 * events into the answer buffer, then draws the field and the answer over it; at the end, spaces
 * are drawn over prompt and field. Events, delays and screen updates go through the EventSource,
 * so the same loop also runs on a scripted list.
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
constexpr Uint32 kPerEventDelay = 5;
constexpr Uint32 kPerPassDelay = 10;

constexpr signed char kReturn = 13;
constexpr signed char kEscape = 27;
constexpr signed char kBackspace = 8;

// Codes 128 to 255 arrive negative and fail all three ranges; ' ' to '9' also lets in punctuation
// such as '/'.
bool isAccepted(signed char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= ' ' && c <= '9');
}

}  // namespace

int inputData(SDL_Surface* surface, char* answer, size_t capacity, const char* prompt,
              const TextStyle& style, EventSource& events) {
  // The prompt is taken as 10 pixels a character: 24 characters put the answer at 240, before the
  // margin.
  const int promptWidth = kPixelsPerPromptCharacter * static_cast<int>(std::strlen(prompt));
  auto draw = [&](const char* text, int grey, int x) {
    drawTextAt(surface, text, grey, x + kTextMargin, style.inputTop, kSmallTextSize, style);
  };
  int result = 1;
  bool finished = false;
  size_t count = 0;
  // Written before any key is read, so capacity must be at least 1.
  answer[0] = 0;

  draw(prompt, kPromptGrey, 0);
  draw(kField, kFieldGrey, promptWidth - 1);
  events.present(surface);

  while (!finished) {
    SDL_Event event;
    // An ending key does not leave this loop: keys already queued behind it still edit the answer.
    while (events.poll(&event)) {
      if (event.type == SDL_KEYDOWN) {
        // Keys act through the low 8 bits of their symbol: keypad 8 (264) erases.
        const auto c = static_cast<signed char>(event.key.keysym.sym & 0xff);
        if (c == kReturn) {
          finished = true;
        } else if (c == kEscape) {
          result = 0;
          finished = true;
        } else if (c == kBackspace) {
          if (count > 0) answer[--count] = 0;
        } else if (isAccepted(c) && count + 1 < capacity) {
          answer[count++] = c;
          answer[count] = 0;
        }
      }
      events.delay(kPerEventDelay);
    }
    events.delay(kPerPassDelay);
    draw(kField, kFieldGrey, promptWidth - 10);
    draw(answer, kAnswerGrey, promptWidth);
    events.present(surface);
  }

  draw(kBlank, kBlankGrey, 0);
  draw(kBlank, kBlankGrey, promptWidth - 10);
  events.present(surface);
  return result;
}

}  // namespace quorvane
