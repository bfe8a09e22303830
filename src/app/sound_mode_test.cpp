/*
 * Runs cleanModeWanted over a table of arguments and environment values, checking both the answer
 * and whether an error text came with it.
 */
#include "app/sound_mode.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

TEST(SoundMode, FlagAndEnvironmentChooseTheCleanSound) {
  struct Case {
    std::vector<const char*> args;
    const char* environment;
    std::optional<bool> clean;
  };
  // The flag beside "0" expects true because it outranks the variable; the last row fails over
  // "extra" although both sources ask for clean.
  const Case cases[] = {
      {{"quorvane"}, nullptr, false},
      {{"quorvane", "--clean"}, nullptr, true},
      {{"quorvane"}, "1", true},
      {{"quorvane"}, "0", false},
      {{"quorvane"}, "", false},
      {{"quorvane", "--clean"}, "0", true},
      {{"quorvane"}, "yes", std::nullopt},
      {{"quorvane", "--exact"}, nullptr, std::nullopt},
      {{"quorvane", "--clean", "extra"}, "1", std::nullopt},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so a message from one row cannot leak into the next.
    std::string error;
    const std::optional<bool> clean =
        cleanModeWanted(static_cast<int>(c.args.size()), c.args.data(), c.environment, error);
    EXPECT_EQ(clean, c.clean) << c.args.size() << " args, env "
                              << (c.environment ? c.environment : "unset");
    // Fails both on a refusal without a reason and on a message beside a valid answer.
    EXPECT_EQ(error.empty(), c.clean.has_value()) << error;
  }
}

}  // namespace
}  // namespace quorvane
