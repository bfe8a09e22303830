#include "app/program_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvane {
namespace {

using Action = ProgramOptions::Action;

TEST(ProgramOptions, ArgumentsAndEnvironmentChooseWhatToDo) {
  struct Case {
    std::vector<const char*> args;
    const char* environment;
    std::optional<Action> action;  // nothing: refused
    bool clean;
    double sleepMinutes = 0;
  };
  const Case cases[] = {
      {{"quorvane"}, nullptr, Action::kPlay, false},
      {{"quorvane", "--clean"}, nullptr, Action::kPlay, true},
      {{"quorvane"}, "1", Action::kPlay, true},
      {{"quorvane"}, "0", Action::kPlay, false},
      {{"quorvane"}, "", Action::kPlay, false},
      {{"quorvane", "--clean"}, "0", Action::kPlay, true},
      {{"quorvane"}, "yes", std::nullopt, false},
      {{"quorvane", "--exact"}, nullptr, std::nullopt, false},
      {{"quorvane", "--clean", "extra"}, "1", std::nullopt, false},
      {{"quorvane", "--sleep", "30"}, nullptr, Action::kPlay, false, 30},
      {{"quorvane", "--sleep", "0.5", "--clean"}, nullptr, Action::kPlay, true, 0.5},
      {{"quorvane", "--sleep", "1440"}, nullptr, Action::kPlay, false, 1440},
      {{"quorvane", "--sleep"}, nullptr, std::nullopt, false},
      {{"quorvane", "--sleep", "0"}, nullptr, std::nullopt, false},
      {{"quorvane", "--sleep", "-5"}, nullptr, std::nullopt, false},
      {{"quorvane", "--sleep", "1441"}, nullptr, std::nullopt, false},
      {{"quorvane", "--sleep", "ten"}, nullptr, std::nullopt, false},
      {{"quorvane", "--sleep", "--clean"}, nullptr, std::nullopt, false},
      // Asking for help or the version is never refused, whatever else is there.
      {{"quorvane", "--help"}, nullptr, Action::kHelp, false},
      {{"quorvane", "-h"}, nullptr, Action::kHelp, false},
      {{"quorvane", "--bogus", "--help"}, "yes", Action::kHelp, false},
      {{"quorvane", "--version"}, nullptr, Action::kVersion, false},
      {{"quorvane", "--version", "--bogus"}, "yes", Action::kVersion, false},
      {{"quorvane", "--version", "--help"}, nullptr, Action::kHelp, false},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::optional<ProgramOptions> options =
        parseProgramOptions(static_cast<int>(c.args.size()), c.args.data(), c.environment, error);
    const std::string label = std::to_string(c.args.size()) + " args, last " + c.args.back() +
                              ", env " + (c.environment ? c.environment : "unset");
    ASSERT_EQ(options.has_value(), c.action.has_value()) << label << ": " << error;
    EXPECT_EQ(error.empty(), c.action.has_value()) << label;
    if (!options) continue;
    EXPECT_EQ(options->action, *c.action) << label;
    EXPECT_EQ(options->clean, c.clean) << label;
    EXPECT_EQ(options->sleepMinutes, c.sleepMinutes) << label;
  }
}

TEST(ProgramOptions, UsageNamesTheProgramAndEveryOption) {
  const std::string usage = programUsage("quorvane-classic");
  EXPECT_EQ(usage.rfind("usage: quorvane-classic [--clean] [--sleep MINUTES]\n", 0), 0u) << usage;
  for (const char* option : {"--clean", "--sleep", "--help", "--version", "man quorvane-classic"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace quorvane
