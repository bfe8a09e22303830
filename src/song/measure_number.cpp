/*
 * Scans decimal text one character at a time through a small state machine, then narrows the
 * result to int32, with nullopt standing for both no digits and out of range.
 */
#include "song/measure_number.h"

#include <algorithm>
#include <limits>

namespace quorvane {

namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

bool DecimalScanner::feed(char c) {
  switch (state_) {
    case State::kSpace:
      if (isSpace(c)) return true;
      if (c == '+' || c == '-') {
        negative_ = c == '-';
        state_ = State::kSign;
        return true;
      }
      // A sign has already returned above, and its state no longer accepts blanks, so "- 5" ends
      // at the space with no value.
      [[fallthrough]];
    case State::kSign:
    case State::kDigits:
      if (!isDigit(c)) {
        state_ = State::kDone;
        return false;
      }
      anyDigit_ = true;
      state_ = State::kDigits;
      // Capping after each digit keeps the product far below int64 overflow, and once at 2^32 it
      // stays there, outside int32 with either sign.
      magnitude_ = std::min(magnitude_ * 10 + (c - '0'), kSaturation);
      return true;
    case State::kDone:
      return false;
  }
  return false;
}

std::optional<int64_t> DecimalScanner::value() const {
  if (!anyDigit_) return std::nullopt;
  return negative_ ? -magnitude_ : magnitude_;
}

std::optional<int64_t> scanDecimal(std::string_view text) {
  DecimalScanner scanner;
  for (char c : text) {
    if (!scanner.feed(c)) break;
  }
  return scanner.value();
}

std::optional<int32_t> fitsInt32(std::optional<int64_t> value) {
  if (!value || *value < std::numeric_limits<int32_t>::min() ||
      *value > std::numeric_limits<int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(*value);
}

}  // namespace quorvane
