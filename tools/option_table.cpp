/*
 * Matches a command's words one by one against its option table and stores what they give through
 * the table's pointers. Both readers share one loop, and it stops at the first fault, with the
 * options before it already stored.
 */
#include "option_table.h"

#include <cstdarg>
#include <cstdio>
#include <string_view>

namespace quorvane::tool {

std::nullopt_t optionError(const char* command, const char* format, ...) {
  std::fprintf(stderr, "quorvane-tool %s: ", command);
  va_list values;
  va_start(values, format);
  std::vfprintf(stderr, format, values);
  va_end(values);
  std::fputc('\n', stderr);
  return std::nullopt;
}

bool readOptions(Arguments args, const char* command, std::span<const Option> table) {
  // An empty boundary equals no named option, so success means every word was taken. A failed read
  // holds no count and so differs even from a size of 0.
  return readOptionGroup(args, command, table, {}) == args.size();
}

std::optional<size_t> readOptionGroup(Arguments args, const char* command,
                                      std::span<const Option> table, std::string_view boundary) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view name = args[i];
    const Option* option = nullptr;
    for (const Option& known : table) {
      if (name == known.name) option = &known;
    }
    if (option == nullptr) {
      optionError(command, "unknown option '%s'", args[i]);
      return std::nullopt;
    }
    if (option->refusal != nullptr) {
      optionError(command, "%s", option->refusal);
      return std::nullopt;
    }
    if (option->flag != nullptr) {
      if (*option->flag) {
        optionError(command, "%s given twice", args[i]);
        return std::nullopt;
      }
      *option->flag = true;
      continue;
    }
    // Comes before the duplicate check: the first --name fills its place, the second ends the
    // group unread, and its index is the number of words taken.
    if (*option->value != nullptr && name == boundary) return i;
    if (*option->value != nullptr) {
      optionError(command, "%s given twice", args[i]);
      return std::nullopt;
    }
    if (i + 1 == args.size()) {
      optionError(command, "%s needs a value", args[i]);
      return std::nullopt;
    }
    *option->value = args[++i];
  }
  return args.size();
}

}  // namespace quorvane::tool
