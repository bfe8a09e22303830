#include "song_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace quorvane::tool {
namespace {

std::optional<SongOptions> parse(std::vector<std::string> words) {
  std::vector<char*> args;
  for (std::string& word : words) args.push_back(word.data());
  testing::internal::CaptureStderr();
  std::optional<SongOptions> options = parseSongOptions(args, "render", OutputOption::kRequired);
  testing::internal::GetCapturedStderr();
  return options;
}

// A data directory that is not there, or whose name the system cannot even
// look up, is refused with a message rather than ending the tool.
TEST(SongOptions, DataDirectoryMustBeThere) {
  const std::string there = std::filesystem::temp_directory_path().string();
  const auto options =
      parse({"--data", there, "--start", "5", "--measures", "3", "--out", "x.raw"});
  ASSERT_TRUE(options);
  EXPECT_EQ(options->dataDirectory, there);
  for (const std::string& data : {std::string("/nonexistent/qv"), "/" + std::string(300, 'q')}) {
    EXPECT_FALSE(parse({"--data", data, "--start", "5", "--measures", "3", "--out", "x.raw"}))
        << data.size();
  }
}

// --jobs takes a number of pieces, for render and trace alike; none, a sign
// or a word is refused.
TEST(SongOptions, JobsIsANumberOfPieces) {
  const std::string there = std::filesystem::temp_directory_path().string();
  auto withJobs = [&](const std::string& jobs) {
    return parse(
        {"--data", there, "--start", "5", "--measures", "3", "--out", "x.raw", "--jobs", jobs});
  };
  const auto four = withJobs("4");
  ASSERT_TRUE(four);
  EXPECT_EQ(four->jobs, 4u);
  for (const char* bad : {"0", "-2", "two", "", "100000"}) EXPECT_FALSE(withJobs(bad)) << bad;
  std::vector<std::string> words = {"--data",     there, "--start", "5",
                                    "--measures", "3",   "--jobs",  "2"};
  std::vector<char*> args;
  for (std::string& word : words) args.push_back(word.data());
  const auto trace = parseSongOptions(args, "trace", OutputOption::kNotAccepted);
  ASSERT_TRUE(trace);
  EXPECT_EQ(trace->jobs, 2u);
}

}  // namespace
}  // namespace quorvane::tool
