/*
 * Tests how the stream command reads its source password and its options. The password tests share
 * a fixture that clears the environment variable around each test and writes the password file,
 * then compare the returned text and the error and warning strings. The option tests go through
 * parse(), which turns a list of words into the arguments parseStreamOptions takes. Where the
 * wording of a refusal matters, standard error is captured around the call, because the parser
 * prints its reason there and returns only an empty optional.
 */
#include "stream_options.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <vector>

#include "testing/scratch_directory.h"

namespace quorvane::tool {
namespace {

// The environment belongs to the whole process, so the variable is cleared before each test as
// well as after: a value inherited from the shell would otherwise give NoneIsAnError a password to
// find.
class SourcePassword : public testing::Test {
 protected:
  void SetUp() override { unsetenv(kPasswordVariable); }
  void TearDown() override { unsetenv(kPasswordVariable); }
  // Each call replaces the file's former content. The unnamed stream closes at the end of its
  // statement, so the text is on disk before the path is returned.
  std::string write(const std::string& text) {
    std::ofstream(file_) << text;
    return file_;
  }
  ScratchDirectory scratch_;
  // Initialised from scratch_, so it must stay declared after it: members are built in declaration
  // order.
  std::string file_ = scratch_.file("password");
};

TEST_F(SourcePassword, FirstLineOfTheFileOrTheVariable) {
  std::string error;
  std::string warning;
  // The carriage return goes with the line feed, so a file with CRLF line ends yields "s3cret" and
  // not "s3cret\r".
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
  // An empty first line is refused; the reader does not go on to "second".
  EXPECT_FALSE(readSourcePassword(write("\nsecond\n"), error, warning));
  EXPECT_FALSE(readSourcePassword("/nonexistent/qv-password", error, warning));
}

// A file that others may read draws a warning; the password is still used.
TEST_F(SourcePassword, WarnsOfAFileOthersCanRead) {
  std::string error;
  std::string warning;
  const std::string path = write("s3cret\n");
  // Group alone, others alone, then both together as in mode 0644. The owner keeps read permission
  // in each, so the read itself still succeeds and only the warning is at stake.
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
  // The string still held the loop's last warning before this call, so the check also shows that
  // the reader clears it.
  EXPECT_EQ(warning, "");
}

// What is no password file is refused at once, saying why: nothing is read
// without bound, waited on, or tried as a password.
TEST_F(SourcePassword, RefusesWhatIsNoPasswordFile) {
  namespace fs = std::filesystem;
  // The process id keeps test runs that share the temporary directory apart.
  const fs::path dir =
      fs::temp_directory_path() / ("qv-password-cases-" + std::to_string(getpid()));
  fs::create_directories(dir);
  // The link has to be judged by what it points to: /dev/zero never ends, so reading it to the end
  // would never finish.
  fs::create_symlink("/dev/zero", dir / "zero");
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_directory(dir / "directory");
  // The first line is a usable password, so only the size, 7 + 1048576 bytes against the limit of
  // 4096, can cause the refusal.
  std::ofstream(dir / "large") << "s3cret\n" << std::string(1 << 20, '#');
  // The explicit length of 8 carries the text past its NUL; built from the pointer alone, the
  // string would stop at "s3".
  std::ofstream(dir / "nul") << std::string("s3\0cret\n", 8);
  const std::pair<const char*, const char*> cases[] = {
      {"zero", "is not a regular file"},
      {"fifo", "is not a regular file"},
      {"directory", "is not a regular file"},
      {"large", "is larger than 4096 bytes"},
      {"nul", "holds a NUL byte"},
      {"missing", "No such file or directory"},
  };
  for (const auto& [name, cause] : cases) {
    const std::string path = (dir / name).string();
    std::string error;
    std::string warning;
    // Runs on its own thread so that a read that blocks, as a plain open of a FIFO with no writer
    // does, becomes a failure after five seconds instead of hanging the whole test.
    auto read = std::async(std::launch::async,
                           [&] { return readSourcePassword(path, error, warning).has_value(); });
    if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      ::close(::open(path.c_str(), O_WRONLY | O_NONBLOCK));  // releases a wait on the FIFO
      ADD_FAILURE() << name << ": the read waited";
    }
    // get() waits for the thread to finish, so it must come before error is looked at here: the
    // other thread writes that string.
    EXPECT_FALSE(read.get()) << name;
    EXPECT_NE(error.find(path), std::string::npos) << name << ": " << error;
    EXPECT_NE(error.find(cause), std::string::npos) << name << ": " << error;
  }
  // Removes the link to /dev/zero, not the device behind it.
  fs::remove_all(dir);
}

// Takes the words by value because the argument list holds bare pointers into them; they stay
// alive until the parser returns. The program's name and the command word are left out, as main
// passes only what follows them.
std::optional<StreamOptions> parse(std::vector<std::string> words) {
  std::vector<char*> args;
  for (std::string& word : words) args.push_back(word.data());
  return parseStreamOptions(args);
}

TEST(StreamOptions, DefaultsAndChoices) {
  // The parser refuses a data directory that does not exist, so the tests name one that does.
  const std::string data = std::filesystem::temp_directory_path().string();
  const std::optional<StreamOptions> defaults =
      parse({"--data", data, "--server", "icecast://127.0.0.1:8000/q.ogg"});
  ASSERT_TRUE(defaults);
  EXPECT_FALSE(defaults->privateStart);
  EXPECT_EQ(defaults->mounts[0].encoder.codec, radio::Codec::vorbis);
  EXPECT_EQ(defaults->mounts[0].encoder.vorbisQuality, 5.0);
  EXPECT_TRUE(defaults->clean);

  const std::optional<StreamOptions> chosen =
      parse({"--data", data, "--server", "icecast://h/q.ogg", "--start", "-64", "--codec", "opus",
             "--bitrate", "96", "--edition", "classic", "--password-file", "/p"});
  ASSERT_TRUE(chosen);
  // The leading minus does not make "-64" an option: the word after --start is taken as its value.
  EXPECT_EQ(chosen->privateStart, -64);
  EXPECT_EQ(chosen->mounts[0].encoder.codec, radio::Codec::opus);
  EXPECT_EQ(chosen->mounts[0].encoder.opusBitrate, 96);
  EXPECT_EQ(chosen->passwordFile, "/p");

  // Several mounts from one station, each with its own codec.
  const std::optional<StreamOptions> both =
      parse({"--data", data, "--server", "icecast://h/q.ogg", "--live", "--server",
             "icecast://h:8001/q.mp3", "--codec", "mp3", "--bitrate", "128", "--server",
             "icecast://h/q.opus", "--codec", "opus"});
  ASSERT_TRUE(both);
  ASSERT_EQ(both->mounts.size(), 3u);
  // The first group names no codec, so it keeps the default; the mp3 and opus of later groups do
  // not reach back to it.
  EXPECT_EQ(both->mounts[0].encoder.codec, radio::Codec::vorbis);
  EXPECT_EQ(both->mounts[1].target.mount, "/q.mp3");
  EXPECT_EQ(both->mounts[1].target.port, 8001);
  EXPECT_EQ(both->mounts[1].encoder.codec, radio::Codec::mp3);
  EXPECT_EQ(both->mounts[1].encoder.mp3Bitrate, 128);
  EXPECT_EQ(both->mounts[2].encoder.codec, radio::Codec::opus);

  // The upper half of the song as typed, the same 32 bits as counted back.
  const std::optional<StreamOptions> upper =
      parse({"--data", data, "--server", "icecast://h/q.ogg", "--start", "3000000000"});
  ASSERT_TRUE(upper);
  // 3000000000 - 4294967296 = -1294967296. The typed range ends at 4294967295; the next number is
  // among the refusals below.
  EXPECT_EQ(upper->privateStart, -1294967296);
}

// Lossy mounts send the clean sound and FLAC the exact one unless told.
TEST(StreamOptions, CleanForLossyCodecsExactForFlac) {
  const std::string data = std::filesystem::temp_directory_path().string();
  struct Case {
    std::vector<std::string> extra;
    bool clean;
  };
  // With neither flag the codec decides; the rows with a flag show it overriding that choice in
  // both directions.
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

// The station's flags go anywhere before the second --server, among the
// first mount's options, and are the station's whatever mount they follow.
TEST(StreamOptions, StationFlagsAroundTheFirstServer) {
  const std::string data = std::filesystem::temp_directory_path().string();
  const std::string flac = "icecast://h/q.flac.ogg";
  const std::string mp3 = "icecast://h/q.mp3";
  struct Case {
    std::vector<std::string> words;
    bool clean;
  };
  // The flag decides the result in rows three to five: two FLAC mounts would be exact without
  // --clean, and an MP3 and FLAC pair would be clean without --exact. The last row has no flag,
  // and its first --codec stands before the --server it belongs to. The "2" added to a path keeps
  // the two mounts distinct, since a repeated mount is refused.
  const Case cases[] = {
      {{"--clean", "--server", mp3, "--codec", "mp3", "--server", flac, "--codec", "flac"}, true},
      {{"--server", mp3, "--clean", "--codec", "mp3", "--server", flac, "--codec", "flac"}, true},
      {{"--server", flac, "--codec", "flac", "--clean", "--server", flac + "2", "--codec", "flac"},
       true},
      {{"--exact", "--server", mp3, "--codec", "mp3", "--server", flac, "--codec", "flac"}, false},
      {{"--server", mp3, "--codec", "mp3", "--exact", "--server", flac, "--codec", "flac"}, false},
      {{"--codec", "flac", "--server", flac, "--server", flac + "2", "--codec", "flac"}, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words = {"--data", data};
    words.insert(words.end(), c.words.begin(), c.words.end());
    testing::internal::CaptureStderr();
    const std::optional<StreamOptions> options = parse(words);
    // Ends the capture before any assertion can leave the test; a capture still open would make
    // the next CaptureStderr fail.
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(options) << testing::PrintToString(c.words) << ": " << said;
    ASSERT_EQ(options->mounts.size(), 2u) << testing::PrintToString(c.words);
    EXPECT_EQ(options->clean, c.clean) << testing::PrintToString(c.words);
    // Each mount keeps the codec written with it.
    EXPECT_NE(options->mounts[0].target.mount, options->mounts[1].target.mount);
    EXPECT_EQ(options->mounts[1].encoder.codec, radio::Codec::flac);
  }

  // After the second --server a station flag is refused with where it goes.
  for (const char* flag : {"--clean", "--exact", "--live"}) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(parse({"--data", data, "--server", mp3, "--server", flac, flag}));
    // Compares the whole output, so the refusal must be this one line with nothing printed before
    // or after it.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("quorvane-tool stream: ") + flag +
                  " belongs before the second --server: a further mount takes only --server, "
                  "--codec, --quality and --bitrate\n");
  }
}

TEST(StreamOptions, RefusesWhatDescribesNoStation) {
  const std::string data = std::filesystem::temp_directory_path().string();
  const std::string server = "icecast://127.0.0.1:8000/q.ogg";
  // Most rows add one fault to an otherwise valid command line. "5x" shows that a number must use
  // up its whole word, and 4294967296 is the first value beyond 32 bits. The nan rows matter
  // because every ordering comparison with NaN is false, so a check for values below 0 or above 10
  // would let it through.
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
    // rfind with position 0 can match only at the start, so this tests for the prefix.
    EXPECT_EQ(said.rfind("quorvane-tool stream: ", 0), 0u) << said;
    EXPECT_NE(said.find("--password-file"), std::string::npos) << said;
    EXPECT_NE(said.find(kPasswordVariable), std::string::npos) << said;
    // The word appears nowhere else in the arguments, so finding it would mean the password was
    // echoed.
    EXPECT_EQ(said.find("hackme"), std::string::npos) << said;
  }
}

}  // namespace
}  // namespace quorvane::tool
