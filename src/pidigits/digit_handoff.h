#pragma once
#include <atomic>
#include <cstdint>

#include "pidigits/early_digits.h"

namespace quorvane {

// What the main thread and one digit worker at a time share. The worker writes
// piValue and newpiDigits, then sets calcComplete (release); the main thread
// reads them only after it has seen calcComplete (acquire).
struct DigitHandoff {
  int32_t newDigit = 0;     // 1-based place of the first digit to compute
  uint32_t piValue = 0;     // eight digits read as one hex number: the seed
  char newpiDigits[256]{};  // eight upper-case hex digits and a zero once computed
  std::atomic<bool> calcComplete{false};
  bool useReferenceArithmetic = false;  // the plain form, for comparisons
  // Set with newDigit when the digits were asked for early: the worker waits
  // for them instead of computing them.
  const EarlyPosition* early = nullptr;
};

// Highest position the worker computes: 2^24 digits skipped.
inline constexpr int32_t kHighestPiPosition = 16777217;
// Pi positions repeat every 2^29 measures: the measure with its top three bits cleared.
inline constexpr uint32_t kPiPositionMask = 0x1FFFFFFF;

// Digits of a position that make its seed.
inline constexpr int kSeedDigits = 8;

// The first kSeedDigits characters of text read as one hex number, the first
// the most significant. A character that is not a digit counts as 0.
// Any thread.
uint32_t seedValue(const char* text);

// Thread entry of the digit worker; arg is the DigitHandoff. Writes the eight
// digits at newDigit (computed, or those of `early` once done) into newpiDigits (a position
// outside 1..kHighestPiPosition keeps the previous text), decodes them into piValue (a character
// that is not a digit, met only while the text is still empty, counts as 0), then sets calcComplete
// as its last action. Any threads it starts are joined by then. Returns piValue.
// The digit worker's own thread.
int pi(void* handoff);

}  // namespace quorvane
