/*
 * Checks the stream command's option parser and its password lookup. The password tests share a
 * fixture that keeps the environment variable and a temporary file from carrying over from one
 * test to the next. The parser tests pass word lists through parse and look at the resulting
 * values, at the refusals, and at what is printed when a password turns up among the arguments.
 */
#include "stream_options.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace quorvane::tool {
namespace {

// The variable is cleared before each test as well as after, so a value already set in the
// environment of the test run cannot reach the cases that expect no password. Removing the file is
// harmless when a test never wrote it.
class SourcePassword : public testing::Test {
 protected:
  void SetUp() override { unsetenv(kPasswordVariable); }
  void TearDown() override {
    unsetenv(kPasswordVariable);
    std::filesystem::remove(file_);
  }
  std::string write(const std::string& text) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is handed to the reader.
    std::ofstream(file_) << text;
    return file_.string();
  }
  std::filesystem::path file_ = std::filesystem::temp_directory_path() / "qv-password-test";
};

TEST_F(SourcePassword, FirstLineOfTheFileOrTheVariable) {
  std::string error;
  EXPECT_EQ(readSourcePassword(write("s3cret\r\nsecond line\n"), error), "s3cret");
  setenv(kPasswordVariable, "from-env", 1);
  EXPECT_EQ(readSourcePassword("", error), "from-env");
  // The file wins over the variable.
  EXPECT_EQ(readSourcePassword(write("from-file\n"), error), "from-file");
}

TEST_F(SourcePassword, NoneIsAnError) {
  std::string error;
  EXPECT_FALSE(readSourcePassword("", error));
  EXPECT_NE(error.find(kPasswordVariable), std::string::npos);
  // The file is there but its first line is blank; the second line must not be used in its place.
  EXPECT_FALSE(readSourcePassword(write("\nsecond\n"), error));
  EXPECT_FALSE(readSourcePassword("/nonexistent/qv-password", error));
}

// words is taken by value, so the parser gets writable, null-terminated buffers that live until it
// returns.
std::optional<StreamOptions> parse(std::vector<std::string> words) {
  std::vector<char*> args;
  for (std::string& word : words) args.push_back(word.data());
  return parseStreamOptions(args);
}

TEST(StreamOptions, DefaultsAndChoices) {
  const std::string data = std::filesystem::temp_directory_path().string();
  const std::optional<StreamOptions> defaults =
      parse({"--data", data, "--server", "icecast://127.0.0.1:8000/q.ogg"});
  ASSERT_TRUE(defaults);
  EXPECT_FALSE(defaults->privateStart);
  EXPECT_EQ(defaults->encoder.codec, radio::Codec::vorbis);
  // The parser leaves vorbisQuality alone without --quality, so this pins the default that
  // EncoderSettings itself brings.
  EXPECT_EQ(defaults->encoder.vorbisQuality, 5.0);

  const std::optional<StreamOptions> chosen =
      parse({"--data", data, "--server", "icecast://h/q.ogg", "--start", "-64", "--codec", "opus",
             "--bitrate", "96", "--edition", "classic", "--password-file", "/p"});
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->privateStart, -64);
  EXPECT_EQ(chosen->encoder.codec, radio::Codec::opus);
  EXPECT_EQ(chosen->encoder.opusBitrate, 96);
  EXPECT_EQ(chosen->passwordFile, "/p");

  // The upper half of the song as typed, the same 32 bits as counted back.
  const std::optional<StreamOptions> upper =
      parse({"--data", data, "--server", "icecast://h/q.ogg", "--start", "3000000000"});
  ASSERT_TRUE(upper);
  // 3000000000 - 4294967296 = -1294967296.
  EXPECT_EQ(upper->privateStart, -1294967296);
}

TEST(StreamOptions, RefusesWhatDescribesNoStation) {
  const std::string data = std::filesystem::temp_directory_path().string();
  const std::string server = "icecast://127.0.0.1:8000/q.ogg";
  // Each list breaks one rule. 4294967296 is one past the largest measure number, and --bitrate
  // 128 fails although the number is in range, because the codec defaults to vorbis.
  const std::vector<std::vector<std::string>> refused = {
      {"--server", server},
      {"--data", data},
      {"--data", data, "--server", server, "--password", "x"},
      {"--data", data, "--server", server, "--live", "--start", "5"},
      {"--data", data, "--server", server, "--start", "5x"},
      {"--data", data, "--server", server, "--start", "4294967296"},
      {"--data", data, "--server", server, "--codec", "mp3"},
      {"--data", data, "--server", server, "--quality", "11"},
      {"--data", data, "--server", server, "--codec", "opus", "--quality", "5"},
      {"--data", data, "--server", server, "--bitrate", "128"},
      {"--data", data, "--server", server, "--codec", "opus", "--bitrate", "600"},
      {"--data", data, "--server", server, "--edition", "third"},
      {"--data", "/nonexistent/qv", "--server", server},
      {"--data", "/" + std::string(300, 'q'), "--server", server},  // too long to look up
      {"--data", data, "--server", server, "--live", "--live"},
  };
  for (const std::vector<std::string>& words : refused) {
    EXPECT_FALSE(parse(words)) << testing::PrintToString(words);
  }
}

// A password on the command line, as an option or in the address, is
// refused with where it goes instead, and is never repeated.
TEST(StreamOptions, PointsPasswordsToTheirPlace) {
  const std::string data = std::filesystem::temp_directory_path().string();
  const std::vector<std::vector<std::string>> given = {
      {"--data", data, "--server", "icecast://h/q.ogg", "--password", "hackme"},
      {"--data", data, "--server", "icecast://source:hackme@h/q.ogg"},
  };
  for (const std::vector<std::string>& words : given) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(parse(words));
    const std::string said = testing::internal::GetCapturedStderr();
    // rfind with position 0 can match only at the very start, so this checks that the message
    // begins with the command's prefix.
    EXPECT_EQ(said.rfind("quorvane-tool stream: ", 0), 0u) << said;
    EXPECT_NE(said.find("--password-file"), std::string::npos) << said;
    EXPECT_NE(said.find(kPasswordVariable), std::string::npos) << said;
    EXPECT_EQ(said.find("hackme"), std::string::npos) << said;
  }
}

}  // namespace
}  // namespace quorvane::tool
