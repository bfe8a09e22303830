/*
 * Checks how parseProgramOptions turns arguments and an environment value into options or a
 * refusal, and what programUsage prints. The first test sends a table of cases through the parser
 * and compares the outcome with the row's expectations; the second searches the usage text. The
 * environment value is passed in as a string, so the real QUORVANE_CLEAN of whoever runs the tests
 * has no effect.
 */
#include "app/program_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvane {
namespace {

using Action = ProgramOptions::Action;

TEST(ProgramOptions, ArgumentsAndEnvironmentChooseWhatToDo) {
  constexpr std::optional<Sound> kNone;
  constexpr std::optional<Sound> kExact = Sound::exact;
  constexpr std::optional<Sound> kClean = Sound::clean;
  struct Case {
    // The program's name comes first, as in a real argv, so the vector's size is argc. No null
    // pointer follows the last argument, so the parser has to stop at argc.
    std::vector<const char*> args;
    const char* environment;
    std::optional<Action> action;  // nothing: refused
    std::optional<Sound> sound;
    // Rows may leave off the last two fields and then expect no sleep time and the exact sound as
    // the fallback.
    double sleepMinutes = 0;
    Sound unremembered = Sound::exact;
  };
  // The rows with `--sleep` pin its range from both sides: 0.5 and 1440 are accepted, while 0, -5
  // and 1441 are refused.
  const Case cases[] = {
      {{"quorvane"}, nullptr, Action::kPlay, kNone},
      {{"quorvane", "--clean"}, nullptr, Action::kPlay, kClean},
      {{"quorvane", "--exact"}, nullptr, Action::kPlay, kExact},
      {{"quorvane"}, "1", Action::kPlay, kClean},
      {{"quorvane"}, "0", Action::kPlay, kExact},
      {{"quorvane"}, "", Action::kPlay, kNone},
      // The command line wins over the environment.
      {{"quorvane", "--clean"}, "0", Action::kPlay, kClean},
      {{"quorvane", "--exact"}, "1", Action::kPlay, kExact},
      {{"quorvane", "--clean", "--clean"}, nullptr, Action::kPlay, kClean},
      {{"quorvane", "--clean", "--exact"}, nullptr, std::nullopt, kNone},
      {{"quorvane", "--prefer-clean"}, nullptr, Action::kPlay, kNone, 0, Sound::clean},
      {{"quorvane", "--prefer-clean"}, "0", Action::kPlay, kExact, 0, Sound::clean},
      {{"quorvane"}, "yes", std::nullopt, kNone},
      {{"quorvane", "--exactly"}, nullptr, std::nullopt, kNone},
      {{"quorvane", "--clean", "extra"}, "1", std::nullopt, kNone},
      {{"quorvane", "--sleep", "30"}, nullptr, Action::kPlay, kNone, 30},
      {{"quorvane", "--sleep", "0.5", "--clean"}, nullptr, Action::kPlay, kClean, 0.5},
      {{"quorvane", "--sleep", "1440"}, nullptr, Action::kPlay, kNone, 1440},
      {{"quorvane", "--sleep"}, nullptr, std::nullopt, kNone},
      {{"quorvane", "--sleep", "0"}, nullptr, std::nullopt, kNone},
      {{"quorvane", "--sleep", "-5"}, nullptr, std::nullopt, kNone},
      {{"quorvane", "--sleep", "1441"}, nullptr, std::nullopt, kNone},
      {{"quorvane", "--sleep", "ten"}, nullptr, std::nullopt, kNone},
      {{"quorvane", "--sleep", "--clean"}, nullptr, std::nullopt, kNone},
      // Asking for help or the version is never refused, whatever else is there.
      {{"quorvane", "--help"}, nullptr, Action::kHelp, kNone},
      {{"quorvane", "-h"}, nullptr, Action::kHelp, kNone},
      {{"quorvane", "--bogus", "--help"}, "yes", Action::kHelp, kNone},
      {{"quorvane", "--version"}, nullptr, Action::kVersion, kNone},
      {{"quorvane", "--version", "--bogus"}, "yes", Action::kVersion, kNone},
      {{"quorvane", "--version", "--help"}, nullptr, Action::kHelp, kNone},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::optional<ProgramOptions> options =
        parseProgramOptions(static_cast<int>(c.args.size()), c.args.data(), c.environment, error);
    // Starting with std::to_string makes each + join strings. The parentheses are needed because +
    // binds tighter than the conditional.
    const std::string label = std::to_string(c.args.size()) + " args, last " + c.args.back() +
                              ", env " + (c.environment ? c.environment : "unset");
    // An assertion, not an expectation: the lines below dereference both optionals, so a mismatch
    // has to end the test here.
    ASSERT_EQ(options.has_value(), c.action.has_value()) << label << ": " << error;
    EXPECT_EQ(error.empty(), c.action.has_value()) << label;
    // A refused row has no options to compare, so its sound column goes unchecked.
    if (!options) continue;
    EXPECT_EQ(options->action, *c.action) << label;
    // `--prefer-clean` with the environment at 0 shows the two fields are independent: sound is
    // exact while unremembered is clean.
    EXPECT_EQ(options->sound, c.sound) << label;
    EXPECT_EQ(options->unremembered, c.unremembered) << label;
    EXPECT_EQ(options->sleepMinutes, c.sleepMinutes) << label;
  }
}

TEST(ProgramOptions, UsageNamesTheProgramAndEveryOption) {
  const std::string usage = programUsage("quorvane-classic");
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix.
  EXPECT_EQ(
      usage.rfind(
          "usage: quorvane-classic [--clean | --exact] [--prefer-clean] [--sleep MINUTES]\n", 0),
      0u)
      << usage;
  for (const char* option : {"--clean", "--exact", "--prefer-clean", "--sleep", "--help",
                             "--version", "man quorvane-classic"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace quorvane
