#include "stream_options.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "testing/scratch_directory.h"

namespace quorvane::tool {
namespace {

class SourcePassword : public testing::Test {
 protected:
  void SetUp() override { unsetenv(kPasswordVariable); }
  void TearDown() override { unsetenv(kPasswordVariable); }
  std::string write(const std::string& text) {
    std::ofstream(file_) << text;
    return file_;
  }
  ScratchDirectory scratch_;
  std::string file_ = scratch_.file("password");
};

TEST_F(SourcePassword, FirstLineOfTheFileOrTheVariable) {
  std::string error;
  std::string warning;
  EXPECT_EQ(readSourcePassword(write("s3cret\r\nsecond line\n"), error, warning), "s3cret");
  setenv(kPasswordVariable, "from-env", 1);
  EXPECT_EQ(readSourcePassword("", error, warning), "from-env");
  // The file wins over the variable.
  EXPECT_EQ(readSourcePassword(write("from-file\n"), error, warning), "from-file");
}

TEST_F(SourcePassword, NoneIsAnError) {
  std::string error;
  std::string warning;
  EXPECT_FALSE(readSourcePassword("", error, warning));
  EXPECT_NE(error.find(kPasswordVariable), std::string::npos);
  EXPECT_FALSE(readSourcePassword(write("\nsecond\n"), error, warning));
  EXPECT_FALSE(readSourcePassword("/nonexistent/qv-password", error, warning));
}

// A file that others may read draws a warning; the password is still used.
TEST_F(SourcePassword, WarnsOfAFileOthersCanRead) {
  std::string error;
  std::string warning;
  const std::string path = write("s3cret\n");
  for (const auto mode :
       {std::filesystem::perms::owner_read | std::filesystem::perms::group_read,
        std::filesystem::perms::owner_read | std::filesystem::perms::others_read,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
            std::filesystem::perms::group_read | std::filesystem::perms::others_read}) {
    std::filesystem::permissions(path, mode);
    EXPECT_EQ(readSourcePassword(path, error, warning), "s3cret");
    EXPECT_NE(warning.find("can be read by others"), std::string::npos)
        << static_cast<int>(mode) << ": " << warning;
  }
  std::filesystem::permissions(
      path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(readSourcePassword(path, error, warning), "s3cret");
  EXPECT_EQ(warning, "");
}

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
  EXPECT_EQ(defaults->encoder.vorbisQuality, 5.0);
  EXPECT_TRUE(defaults->clean);

  const std::optional<StreamOptions> chosen =
      parse({"--data", data, "--server", "icecast://h/q.ogg", "--start", "-64", "--codec", "opus",
             "--bitrate", "96", "--edition", "classic", "--password-file", "/p"});
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->privateStart, -64);
  EXPECT_EQ(chosen->encoder.codec, radio::Codec::opus);
  EXPECT_EQ(chosen->encoder.opusBitrate, 96);
  EXPECT_EQ(chosen->passwordFile, "/p");

  // Several mounts from one station, each with its own codec.
  const std::optional<StreamOptions> both =
      parse({"--data", data, "--server", "icecast://h/q.ogg", "--live", "--server",
             "icecast://h:8001/q.mp3", "--codec", "mp3", "--bitrate", "128", "--server",
             "icecast://h/q.opus", "--codec", "opus"});
  ASSERT_TRUE(both);
  EXPECT_EQ(both->encoder.codec, radio::Codec::vorbis);
  ASSERT_EQ(both->moreMounts.size(), 2u);
  EXPECT_EQ(both->moreMounts[0].target.mount, "/q.mp3");
  EXPECT_EQ(both->moreMounts[0].target.port, 8001);
  EXPECT_EQ(both->moreMounts[0].encoder.codec, radio::Codec::mp3);
  EXPECT_EQ(both->moreMounts[0].encoder.mp3Bitrate, 128);
  EXPECT_EQ(both->moreMounts[1].encoder.codec, radio::Codec::opus);

  // The upper half of the song as typed, the same 32 bits as counted back.
  const std::optional<StreamOptions> upper =
      parse({"--data", data, "--server", "icecast://h/q.ogg", "--start", "3000000000"});
  ASSERT_TRUE(upper);
  EXPECT_EQ(upper->privateStart, -1294967296);
}

// Lossy mounts send the clean sound and FLAC the exact one unless told.
TEST(StreamOptions, CleanForLossyCodecsExactForFlac) {
  const std::string data = std::filesystem::temp_directory_path().string();
  struct Case {
    std::vector<std::string> extra;
    bool clean;
  };
  const Case cases[] = {
      {{"--codec", "vorbis"}, true},          {{"--codec", "opus"}, true},
      {{"--codec", "flac"}, false},           {{"--codec", "vorbis", "--exact"}, false},
      {{"--codec", "flac", "--clean"}, true}, {{"--codec", "opus", "--clean"}, true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words = {"--data", data, "--server", "icecast://h/q.ogg"};
    words.insert(words.end(), c.extra.begin(), c.extra.end());
    const std::optional<StreamOptions> options = parse(words);
    ASSERT_TRUE(options) << testing::PrintToString(c.extra);
    EXPECT_EQ(options->clean, c.clean) << testing::PrintToString(c.extra);
  }
}

TEST(StreamOptions, RefusesWhatDescribesNoStation) {
  const std::string data = std::filesystem::temp_directory_path().string();
  const std::string server = "icecast://127.0.0.1:8000/q.ogg";
  const std::vector<std::vector<std::string>> refused = {
      {"--server", server},
      {"--data", data},
      {"--data", data, "--server", server, "--password", "x"},
      {"--data", data, "--server", server, "--live", "--start", "5"},
      {"--data", data, "--server", server, "--start", "5x"},
      {"--data", data, "--server", server, "--start", "4294967296"},
      {"--data", data, "--server", server, "--codec", "aac"},
      {"--data", data, "--server", server, "--codec", "mp3", "--bitrate", "100"},
      {"--data", data, "--server", server, "--codec", "mp3", "--quality", "5"},
      // A further mount: only its own codec options, a mount of its own.
      {"--data", data, "--server", server, "--server", "icecast://127.0.0.1:8000/q.mp3", "--live"},
      {"--data", data, "--server", server, "--server", server, "--codec", "mp3"},
      {"--data", data, "--server", server, "--server", "icecast://h/q.mp3", "--codec", "wav"},
      {"--data", data, "--server", server, "--server"},
      {"--data", data, "--server", server, "--quality", "11"},
      {"--data", data, "--server", server, "--quality", "nan"},
      {"--data", data, "--server", server, "--quality", "-nan"},
      {"--data", data, "--server", server, "--quality", "inf"},
      {"--data", data, "--server", server, "--quality", "infinity"},
      {"--data", data, "--server", server, "--codec", "opus", "--bitrate", "nan"},
      {"--data", data, "--server", server, "--codec", "opus", "--bitrate", "inf"},
      {"--data", data, "--server", server, "--codec", "opus", "--quality", "5"},
      {"--data", data, "--server", server, "--bitrate", "128"},
      {"--data", data, "--server", server, "--codec", "opus", "--bitrate", "600"},
      {"--data", data, "--server", server, "--edition", "third"},
      {"--data", "/nonexistent/qv", "--server", server},
      {"--data", "/" + std::string(300, 'q'), "--server", server},  // too long to look up
      {"--data", data, "--server", server, "--live", "--live"},
      {"--data", data, "--server", server, "--clean", "--exact"},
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
    EXPECT_EQ(said.rfind("quorvane-tool stream: ", 0), 0u) << said;
    EXPECT_NE(said.find("--password-file"), std::string::npos) << said;
    EXPECT_NE(said.find(kPasswordVariable), std::string::npos) << said;
    EXPECT_EQ(said.find("hackme"), std::string::npos) << said;
  }
}

}  // namespace
}  // namespace quorvane::tool
