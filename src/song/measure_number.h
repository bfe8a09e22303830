#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvane {

// Reads a decimal number the way scanf's "%d" finds it: leading white space,
// an optional sign, then digits; whatever follows the digits is ignored. The
// value saturates just beyond the 32-bit range, so any length of digits is
// safe and callers can still tell an out-of-range number from the limits.
// Any thread; one instance per thread.
class DecimalScanner {
 public:
  static constexpr int64_t kSaturation = int64_t{1} << 32;

  // Offers the next character; false once the number (or the lack of one)
  // is settled and no further characters matter.
  bool feed(char c);
  // The number read, or nothing when no digit came after the white space and sign.
  std::optional<int64_t> value() const;

 private:
  enum class State { kSpace, kSign, kDigits, kDone };
  State state_ = State::kSpace;
  bool negative_ = false;
  bool anyDigit_ = false;
  int64_t magnitude_ = 0;
};

// Any thread.
std::optional<int64_t> scanDecimal(std::string_view text);

// The value when it fits an int32.
// Any thread.
std::optional<int32_t> fitsInt32(std::optional<int64_t> value);

}  // namespace quorvane
