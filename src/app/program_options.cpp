#include "app/program_options.h"

#include <string_view>

namespace quorvane {

std::optional<ProgramOptions> parseProgramOptions(int argc, const char* const* argv,
                                                  const char* environment, std::string& error) {
  ProgramOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument(argv[i]);
    if (argument == "--help" || argument == "-h") {
      options.action = ProgramOptions::Action::kHelp;
      return options;
    }
    if (argument == "--version") options.action = ProgramOptions::Action::kVersion;
  }
  if (options.action == ProgramOptions::Action::kVersion) return options;

  if (environment != nullptr) {
    const std::string_view value(environment);
    if (value != "0" && value != "1" && !value.empty()) {
      error = "QUORVANE_CLEAN must be 1 (clean sound) or 0 (exact sound), not '" +
              std::string(value) + "'";
      return std::nullopt;
    }
    options.clean = value == "1";
  }
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) != "--clean") {
      error = "unknown option '" + std::string(argv[i]) + "' (try --help)";
      return std::nullopt;
    }
    options.clean = true;
  }
  return options;
}

std::string programUsage(const char* programName) {
  const std::string name(programName);
  return "usage: " + name +
         " [--clean]\n"
         "\n"
         "Plays an endless house song composed from the digits of pi, from where it\n"
         "last stopped.\n"
         "\n"
         "  --clean    the clean sound: faded cuts, -1 dBTP ceiling, broadcast level\n"
         "             (also QUORVANE_CLEAN=1)\n"
         "  --help     this text\n"
         "  --version  the version\n"
         "\n"
         "The keys and the files are in the manual: man " +
         name + "\n";
}

}  // namespace quorvane
