#pragma once
#include <optional>
#include <string>

#include "app/sound_choice.h"

namespace quorvane {

// What the command line and the environment ask of a program start.
struct ProgramOptions {
  enum class Action { kPlay, kHelp, kVersion };
  Action action = Action::kPlay;
  // The sound asked for this run: `--clean` or `--exact`, or QUORVANE_CLEAN
  // (1 clean, 0 exact) when neither is given; nothing when none asks.
  std::optional<Sound> sound;
  // The sound when none is asked for or remembered: `--prefer-clean` for
  // the clean one.
  Sound unremembered = Sound::exact;
  double sleepMinutes = 0;  // `--sleep MINUTES`: fade out and pause then; 0 never
};

// Reads the arguments after the program's name and QUORVANE_CLEAN
// (`environment` is its value, null when unset; empty is unset too). `--help` or `--version`
// anywhere wins over the rest, so a user can always ask. Any other argument,
// or another value of the variable, gives nothing and says why in `error`.
std::optional<ProgramOptions> parseProgramOptions(int argc, const char* const* argv,
                                                  const char* environment, std::string& error);

// The text `--help` prints for the program called `programName`.
std::string programUsage(const char* programName);

}  // namespace quorvane
