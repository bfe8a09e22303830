#include <charconv>
#include <cstdio>
#include <cstring>
#include <vector>

#include "command.h"
#include "pidigits/digit_handoff.h"

namespace quorvane::tool {
namespace {

constexpr const char* kPlainOption = "--plain";

// A decimal position from 1 to kHighestPiPosition, or nothing.
bool parsePosition(const char* text, int32_t& position) {
  const char* end = text + std::strlen(text);
  if (text == end || *text < '0' || *text > '9') {
    return false;  // from_chars would accept a sign
  }
  auto [rest, error] = std::from_chars(text, end, position);
  return error == std::errc() && rest == end && position >= 1 && position <= kHighestPiPosition;
}

}  // namespace

// Prints "P DIGITS 0xSEED" per position. Every argument is checked before any
// digits are computed, so a bad one prints nothing but the error.
int digitsCommand(Arguments args) {
  bool plain = false;
  std::vector<int32_t> positions;
  bool optionsEnded = false;
  for (char* arg : args) {
    if (!optionsEnded && std::strcmp(arg, "--") == 0) {
      optionsEnded = true;  // as getopt has it: only positions follow
      continue;
    }
    if (!optionsEnded && std::strcmp(arg, kPlainOption) == 0) {
      plain = true;
      continue;
    }
    if (!optionsEnded && std::strncmp(arg, "--", 2) == 0) {
      std::fprintf(stderr, "quorvane-tool digits: unknown option '%s' (only %s)\n", arg,
                   kPlainOption);
      return 2;
    }
    int32_t position = 0;
    if (!parsePosition(arg, position)) {
      std::fprintf(stderr,
                   "quorvane-tool digits: '%s' is not a position (a whole number from 1 to %d)\n",
                   arg, kHighestPiPosition);
      return 2;
    }
    positions.push_back(position);
  }
  if (positions.empty()) {
    std::fputs("usage: quorvane-tool digits [--plain] P [P ...]\n", stderr);
    return 2;
  }
  for (int32_t position : positions) {
    DigitHandoff handoff;
    handoff.newDigit = position;
    handoff.useReferenceArithmetic = plain;
    pi(&handoff);
    std::printf("%d %s 0x%08X\n", position, handoff.newpiDigits, handoff.piValue);
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace quorvane::tool
