#pragma once
#include <optional>
#include <span>

#include "command.h"

namespace quorvane::tool {

// One option a command knows: one that takes the next argument as its value,
// a flag, or one refused with a reason.
struct Option {
  const char* name;
  const char** value = nullptr;   // the value's place, which holds nullptr until given
  bool* flag = nullptr;           // set when the flag is given
  const char* refusal = nullptr;  // said instead of taking it
};

inline Option valueOption(const char* name, const char*& value) {
  return {.name = name, .value = &value};
}
inline Option flagOption(const char* name, bool& given) {
  return {.name = name, .flag = &given};
}
inline Option refusedOption(const char* name, const char* refusal) {
  return {.name = name, .refusal = refusal};
}

// Reads `args` into the table's places. An option unknown, given twice or
// without its value, or a refused one, is told on stderr ("quorvane-tool
// COMMAND: ...") and gives false; reading stops at the first.
bool readOptions(Arguments args, const char* command, std::span<const Option> table);

// Prints "quorvane-tool COMMAND: " and the message to stderr; returns nothing,
// for the option parsers' early returns.
__attribute__((format(printf, 2, 3))) std::nullopt_t optionError(const char* command,
                                                                 const char* format, ...);

}  // namespace quorvane::tool
