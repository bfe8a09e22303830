#pragma once
#include <optional>
#include <string>

namespace quorvane {

// Whether the program plays the clean mode: `--clean` among the arguments
// after the program's name, or QUORVANE_CLEAN=1 in the environment
// (`environment` is its value, null when unset). Any other argument, or
// another value of the variable, gives nothing and says why in `error`.
std::optional<bool> cleanModeWanted(int argc, const char* const* argv, const char* environment,
                                    std::string& error);

}  // namespace quorvane
