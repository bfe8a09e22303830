/*
 * Runs the option readers over small tables, with stderr captured around each call. The tests of
 * the whole read check the stored values and the exact message, the group test how many words were
 * taken. Failures print the words, so that a row of a case table can be told from its neighbours.
 */
#include "option_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quorvane::tool {
namespace {

struct Read {
  bool accepted;
  std::string said;
  std::optional<std::string> name;  // a copy: the words end with read()
  bool verbose = false;
};

Read read(std::vector<std::string> words) {
  std::vector<char*> args;
  // The pointers lead into the strings of `words`, which must neither grow nor go away while
  // `args` is in use.
  for (std::string& word : words) args.push_back(word.data());
  Read result;
  const char* name = nullptr;
  const Option table[] = {valueOption("--name", name), flagOption("--verbose", result.verbose),
                          refusedOption("--secret", "secrets go elsewhere")};
  testing::internal::CaptureStderr();
  result.accepted = readOptions(args, "probe", table);
  result.said = testing::internal::GetCapturedStderr();
  // Null means the option was not given, and a std::string cannot be built from it.
  if (name != nullptr) result.name = name;
  return result;
}

TEST(OptionTable, FillsThePlacesOfWhatIsGiven) {
  const Read none = read({});
  EXPECT_TRUE(none.accepted);
  EXPECT_FALSE(none.name.has_value());
  EXPECT_FALSE(none.verbose);

  // A value is the next word whatever it looks like.
  const Read both = read({"--verbose", "--name", "--verbose"});
  ASSERT_TRUE(both.accepted) << both.said;
  EXPECT_EQ(both.name, "--verbose");
  EXPECT_TRUE(both.verbose);
  EXPECT_EQ(both.said, "");
}

TEST(OptionTable, TellsTheFirstFaultWithTheCommand) {
  // The first row holds two faults and expects only the first to be told, since reading stops
  // there.
  const struct {
    std::vector<std::string> words;
    const char* said;
  } cases[] = {
      {{"--other", "--secret"}, "quorvane-tool probe: unknown option '--other'\n"},
      {{"--name", "a", "--name", "b"}, "quorvane-tool probe: --name given twice\n"},
      {{"--verbose", "--verbose"}, "quorvane-tool probe: --verbose given twice\n"},
      {{"--verbose", "--name"}, "quorvane-tool probe: --name needs a value\n"},
      {{"--secret", "x"}, "quorvane-tool probe: secrets go elsewhere\n"},
      {{"name"}, "quorvane-tool probe: unknown option 'name'\n"},
  };
  for (const auto& fault : cases) {
    const Read result = read(fault.words);
    EXPECT_FALSE(result.accepted) << testing::PrintToString(fault.words);
    EXPECT_EQ(result.said, fault.said) << testing::PrintToString(fault.words);
  }
}

// A group ends where its boundary option comes again; a value is never taken
// for the boundary, a flag between groups stays in the first.
TEST(OptionTable, GroupsEndAtTheBoundaryGivenAgain) {
  // In the second row the --name at index 2 is the value of the one before it, so the one at index
  // 3 is the boundary and 3 words are taken. In the fifth the last --name has no value, yet the
  // group ends well with 2: the boundary is tested before the missing value.
  const struct {
    std::vector<std::string> words;
    std::optional<size_t> taken;
  } cases[] = {
      {{"--name", "a", "--verbose", "--name", "b"}, 3},
      {{"--verbose", "--name", "--name", "--name", "b"}, 3},
      {{"--name", "a", "--verbose"}, 3},
      {{"--verbose", "--verbose", "--name", "a"}, std::nullopt},
      {{"--name", "a", "--name"}, 2},
      {{}, 0},
  };
  for (const auto& c : cases) {
    std::vector<std::string> words = c.words;
    std::vector<char*> args;
    for (std::string& word : words) args.push_back(word.data());
    // Fresh places for each case: a value left from the case before would make the first --name
    // look like the boundary.
    const char* name = nullptr;
    bool verbose = false;
    const Option table[] = {valueOption("--name", name), flagOption("--verbose", verbose)};
    testing::internal::CaptureStderr();
    const std::optional<size_t> taken = readOptionGroup(args, "probe", table, "--name");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(taken, c.taken) << testing::PrintToString(c.words) << ": " << said;
  }
}

}  // namespace
}  // namespace quorvane::tool
