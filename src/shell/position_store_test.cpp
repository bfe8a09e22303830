/*
 * These tests pin down how a saved song position survives a round trip, for the file-backed store
 * and for the one in memory. A store holds two positions, one for even and one for odd measures,
 * and a save replaces just the one of its own parity. Whatever cannot be read as a 32-bit signed
 * number comes back as kUnset, which is 1. The file cases work in a scratch directory that the
 * fixture makes anew for each test and removes afterwards.
 */
#include "shell/position_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace quorvane {
namespace {

namespace fs = std::filesystem;

class PositionFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's own name is part of the path, so tests of this fixture running side by side do
    // not share files.
    dir_ =
        fs::temp_directory_path() /
        ("quorvane-positions-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An aborted run can leave a directory of the same name behind; stale position files in it
    // would be read as saves.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void write(const char* name, const std::string& content) {
    // The temporary stream closes at the end of the statement, so the text is in the file before a
    // store reads it. Binary mode keeps "\n" as one byte on every platform.
    std::ofstream(dir_ / name, std::ios::binary) << content;
  }
  std::optional<std::string> contents(const char* name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    // A file that cannot be opened gives nullopt, which keeps it apart from an empty file.
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path dir_;
};

TEST_F(PositionFiles, ReadsANumberTheWayPercentDFindsIt) {
  struct Case {
    std::optional<std::string> content;  // nullopt: no file
    int32_t expected;
  };
  // Leading white space, a sign and leading zeros are accepted and trailing text is ignored, but a
  // sign must touch its digits. Values outside the signed range are not clamped: they read as 1.
  const Case cases[] = {
      {std::nullopt, 1},
      {"100\n", 100},
      {"", 1},
      {"\n", 1},
      {"abc", 1},
      {"+", 1},
      {"- 5", 1},
      {" \t\n 42 and more", 42},
      {"+12", 12},
      {"-7xyz", -7},
      {"00000000000000000042", 42},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", 1},  // saved after a wrapping seek: reads back as the start
      {"4294967274\n", 1},
      {"-2147483649", 1},
      {"99999999999999999999999999999999", 1},
  };
  for (const Case& c : cases) {
    // Without this the file of the previous case would still be there for a case that wants none.
    fs::remove(dir_ / FilePositionStore::kEvenFile);
    if (c.content) write(FilePositionStore::kEvenFile, *c.content);
    FilePositionStore store(dir_.string());
    EXPECT_EQ(store.readEven(), c.expected) << (c.content ? *c.content : "(no file)");
    EXPECT_EQ(store.readOdd(), PositionStore::kUnset);
  }
}

TEST_F(PositionFiles, SaveReplacesTheFileOfTheMeasuresParity) {
  // The old text is longer than "8\n", so a save that did not truncate the file would leave its
  // tail behind.
  write(FilePositionStore::kEvenFile, "123456789 old text that is longer\n");
  FilePositionStore store(dir_.string());
  EXPECT_TRUE(store.save(7));
  EXPECT_TRUE(store.save(8));
  EXPECT_EQ(contents(FilePositionStore::kEvenFile), "8\n");
  EXPECT_EQ(contents(FilePositionStore::kOddFile), "7\n");

  // An even number, 2^32 - 22: it is written in full as unsigned decimal, yet is too large for the
  // signed read.
  EXPECT_TRUE(store.save(4294967274u));
  EXPECT_EQ(contents(FilePositionStore::kEvenFile), "4294967274\n");
  EXPECT_EQ(store.readEven(), PositionStore::kUnset);
  EXPECT_EQ(store.readOdd(), 7);
}

TEST_F(PositionFiles, AFailedSaveIsSilentAndDoesNotSpoilTheNext) {
  // A directory in the even file's place cannot be opened for writing, even by root.
  fs::create_directory(dir_ / FilePositionStore::kEvenFile);
  FilePositionStore store(dir_.string());
  EXPECT_FALSE(store.save(2));
  EXPECT_TRUE(store.save(3));
  EXPECT_EQ(contents(FilePositionStore::kOddFile), "3\n");
  EXPECT_EQ(store.readEven(), PositionStore::kUnset);
  EXPECT_EQ(store.readOdd(), 3);

  // A directory that cannot exist: its parent is a regular file.
  write("plain", "x");
  FilePositionStore nowhere((dir_ / "plain" / "sub").string());
  EXPECT_FALSE(nowhere.save(5));
  EXPECT_EQ(nowhere.readOdd(), PositionStore::kUnset);
}

TEST(MemoryPositions, KeepsSavesAsAFileWouldReadThemBack) {
  MemoryPositionStore store(100, 101);
  EXPECT_EQ(store.readEven(), 100);
  EXPECT_EQ(store.readOdd(), 101);
  EXPECT_TRUE(store.save(102));
  // 4294967295 is odd, so it replaces 101 and leaves the even 102 alone.
  EXPECT_TRUE(store.save(4294967295u));
  EXPECT_EQ(store.readEven(), 102);
  EXPECT_EQ(store.readOdd(), PositionStore::kUnset);
}

}  // namespace
}  // namespace quorvane
