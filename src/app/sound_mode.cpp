/*
 * Settles the sound mode from the environment first and the arguments second, so --clean wins over
 * QUORVANE_CLEAN=0. A bad value in the environment ends the call before the arguments are looked
 * at.
 */
#include "app/sound_mode.h"

#include <string_view>

namespace quorvane {

std::optional<bool> cleanModeWanted(int argc, const char* const* argv, const char* environment,
                                    std::string& error) {
  bool clean = false;
  if (environment != nullptr) {
    const std::string_view value(environment);
    if (value != "0" && value != "1" && !value.empty()) {
      error = "QUORVANE_CLEAN must be 1 (clean sound) or 0 (exact sound), not '" +
              std::string(value) + "'";
      return std::nullopt;
    }
    clean = value == "1";
  }
  // Checks every argument even once --clean is found, so an unknown one after it still fails the
  // call.
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) != "--clean") {
      error = "unknown option '" + std::string(argv[i]) + "' (the only one is --clean)";
      return std::nullopt;
    }
    clean = true;
  }
  return clean;
}

}  // namespace quorvane
