#pragma once
#include <optional>
#include <span>
#include <string_view>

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

// Reads a group of options from the front of `args` as readOptions does; the
// group ends where the value option `boundary` comes again, which begins the
// next group (a stream's mounts, one per --server). How many words the group
// took, or nothing after telling what is wrong.
std::optional<size_t> readOptionGroup(Arguments args, const char* command,
                                      std::span<const Option> table, std::string_view boundary);

// Prints "quorvane-tool COMMAND: " and the message to stderr; returns nothing,
// for the option parsers' early returns.
__attribute__((format(printf, 2, 3))) std::nullopt_t optionError(const char* command,
                                                                 const char* format, ...);

}  // namespace quorvane::tool
