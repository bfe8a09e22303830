/*
 * Turns the command line and one environment value into options, or into an error text and no
 * options. A first pass looks only for help and version, so these work even beside arguments or an
 * environment value that would be refused. The environment is read next and the remaining
 * arguments after it, so that --clean or --exact overrides it.
 */
#include "app/program_options.h"

#include <charconv>
#include <string_view>

namespace quorvane {

namespace {

constexpr double kMostSleepMinutes = 24 * 60;

// Minutes may have a fraction: "0.5" is half a minute.
std::optional<double> parseSleepMinutes(std::string_view text) {
  double minutes = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), minutes);
  // The whole text must be a number: "5min" stops at the "m" and is refused, as is an empty text.
  if (failure != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // Written as a negated range so that "nan", which from_chars() accepts, is refused too: every
  // comparison with it is false.
  if (!(minutes > 0 && minutes <= kMostSleepMinutes)) return std::nullopt;
  return minutes;
}

}  // namespace

std::optional<ProgramOptions> parseProgramOptions(int argc, const char* const* argv,
                                                  const char* environment, std::string& error) {
  ProgramOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument(argv[i]);
    if (argument == "--help" || argument == "-h") {
      // Returns at once, so help wins over --version whichever comes first.
      options.action = ProgramOptions::Action::kHelp;
      return options;
    }
    if (argument == "--version") options.action = ProgramOptions::Action::kVersion;
  }
  if (options.action == ProgramOptions::Action::kVersion) return options;

  if (environment != nullptr) {
    const std::string_view value(environment);
    // An empty value counts as unset and leaves options.sound alone.
    if (value != "0" && value != "1" && !value.empty()) {
      error = "QUORVANE_CLEAN must be 1 (clean sound) or 0 (exact sound), not '" +
              std::string(value) + "'";
      return std::nullopt;
    }
    if (!value.empty()) options.sound = value == "1" ? Sound::clean : Sound::exact;
  }
  // Kept apart from options.sound so that only two arguments can contradict each other. --clean
  // with the environment at 0 is no conflict, and the same option given twice is accepted.
  std::optional<Sound> argued;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument(argv[i]);
    if (argument == "--clean" || argument == "--exact") {
      const Sound sound = argument == "--clean" ? Sound::clean : Sound::exact;
      if (argued && *argued != sound) {
        error = "--clean and --exact ask for different sounds; give one";
        return std::nullopt;
      }
      argued = sound;
    } else if (argument == "--prefer-clean") {
      // Leaves options.sound unset, so that --prefer-clean is not taken for an explicit choice of
      // sound.
      options.unremembered = Sound::clean;
    } else if (argument == "--sleep") {
      // Takes the next argument as the value and steps past it, so "--sleep 0.5" is not read again
      // as an option. With nothing after --sleep, it fails like a bad number.
      const std::optional<double> minutes =
          i + 1 < argc ? parseSleepMinutes(argv[++i]) : std::nullopt;
      if (!minutes) {
        error =
            "--sleep takes the minutes to play before the sound fades out and pauses, more than "
            "0 and at most 1440 (a day)";
        return std::nullopt;
      }
      options.sleepMinutes = *minutes;
    } else {
      error = "unknown option '" + std::string(argument) + "' (try --help)";
      return std::nullopt;
    }
  }
  // Comes after the environment was read, so an argument replaces its choice.
  if (argued) options.sound = argued;
  return options;
}

std::string programUsage(const char* programName) {
  const std::string name(programName);
  return "usage: " + name +
         " [--clean | --exact] [--prefer-clean] [--sleep MINUTES]\n"
         "\n"
         "Plays an endless house song composed from the digits of pi, from where it\n"
         "last stopped, in the sound chosen last (the c key switches it).\n"
         "\n"
         "  --clean    the clean sound: faded cuts, -1 dBTP ceiling, broadcast level\n"
         "             (also QUORVANE_CLEAN=1), for this run\n"
         "  --exact    the exact sound, the song's own mix (also QUORVANE_CLEAN=0),\n"
         "             for this run\n"
         "  --prefer-clean  the clean sound unless another was chosen before\n"
         "  --sleep MINUTES  after MINUTES the sound fades out over 30 s and pauses\n"
         "  --help     this text\n"
         "  --version  the version\n"
         "\n"
         "The keys and the files are in the manual: man " +
         name + "\n";
}

}  // namespace quorvane
