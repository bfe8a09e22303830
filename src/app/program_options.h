#pragma once
#include <optional>
#include <string>

namespace quorvane {

// What the command line and the environment ask of a program start.
struct ProgramOptions {
  enum class Action { kPlay, kHelp, kVersion };
  Action action = Action::kPlay;
  bool clean = false;       // the clean sound: `--clean` or QUORVANE_CLEAN=1
  double sleepMinutes = 0;  // `--sleep MINUTES`: fade out and pause then; 0 never
};

// Reads the arguments after the program's name and QUORVANE_CLEAN
// (`environment` is its value, null when unset). `--help` or `--version`
// anywhere wins over the rest, so a user can always ask. Any other argument,
// or another value of the variable, gives nothing and says why in `error`.
std::optional<ProgramOptions> parseProgramOptions(int argc, const char* const* argv,
                                                  const char* environment, std::string& error);

// The text `--help` prints for the program called `programName`.
std::string programUsage(const char* programName);

}  // namespace quorvane
