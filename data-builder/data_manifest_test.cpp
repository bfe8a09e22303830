/*
 * Checks the manifest that the build wrote against the data directory and the drum kit beside it.
 * The text is searched with regular expressions rather than parsed, so the patterns depend on the
 * exact spacing that the writer uses, one space after each colon.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "common/file_plan.h"
#include "common/test_support/loaded_wav.h"

namespace quorvane::data {
namespace {

// The manifest as the builder wrote it beside the build's data directory.
std::string manifestText() {
  // A file that cannot be opened gives an empty string, which the tests turn into a failure before
  // they search it.
  std::ifstream in(QV_DATA_MANIFEST);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> matches(const std::string& text, const std::string& pattern) {
  std::vector<std::string> found;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
       ++it) {
    // Keeps the first capture group, so a pattern must contain one: the value without its field
    // name.
    found.push_back((*it)[1]);
  }
  return found;
}

// The scripts measure the files the manifest names: it must name every file
// the builder made and nothing else.
TEST(DataManifest, NamesExactlyTheFilesOfTheDataDirectory) {
  const std::string text = manifestText();
  ASSERT_FALSE(text.empty()) << "no manifest";
  const std::vector<std::string> named = matches(text, R"re("file": "([^"]+)")re");
  const std::set<std::string> listed(named.begin(), named.end());
  // The set drops repeats, so it is smaller than the vector when a name occurs twice.
  EXPECT_EQ(listed.size(), named.size()) << "a file is named twice";

  std::set<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(dataPath(""))) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".wav") || name.ends_with(".bmp")) written.insert(name);
  }
  EXPECT_EQ(listed, written);
}

TEST(DataManifest, EveryKitCellItNamesLiesInsideTheKit) {
  const std::string text = manifestText();
  const std::vector<std::string> offsets = matches(text, R"re("offset": (\d+))re");
  ASSERT_FALSE(offsets.empty()) << "no kit cells";
  const LoadedWav kit = loadWav(kDrumKitFileName);
  ASSERT_TRUE(kit.ok);
  const size_t kitBytes = kit.samples.size() * sizeof(int16_t);
  for (const std::string& offset : offsets) {
    // The end of the cell is tested, not its start; a last cell that ends exactly with the kit
    // passes.
    EXPECT_LE(std::stoul(offset) + kDrumCellBytes, kitBytes) << "cell at byte " << offset;
    EXPECT_EQ(std::stoul(offset) % kDrumCellBytes, 0u) << "cell at byte " << offset;
  }
}

}  // namespace
}  // namespace quorvane::data
