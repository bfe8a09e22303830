#include "song/position_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <sstream>
#include <thread>

#include "testing/scratch_directory.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

class PositionFiles : public ::testing::Test {
 protected:
  void TearDown() override {
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
  }
  ScratchDirectory scratch_;
  const fs::path& dir_ = scratch_.path();

  void write(const char* name, const std::string& content) {
    std::ofstream(dir_ / name, std::ios::binary) << content;
  }
  std::optional<std::string> contents(const char* name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  bool mounted_ = false;  // a tmpfs of the test's own is on dir_
};

TEST_F(PositionFiles, ReadsANumberTheWayPercentDFindsIt) {
  struct Case {
    std::optional<std::string> content;  // nullopt: no file
    int32_t expected;
  };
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
      {"4294967295\n", 1},  // the largest wrapped save
      {std::string("\x01\xff\0"
                   "77",
                   5),
       1},
      {std::string("\x00\x7f\x12\x80", 4) + "12", 1},
  };
  for (const Case& c : cases) {
    fs::remove(dir_ / FilePositionStore::kEvenFile);
    if (c.content) write(FilePositionStore::kEvenFile, *c.content);
    FilePositionStore store(dir_.string());
    EXPECT_EQ(store.readEven(), c.expected) << (c.content ? *c.content : "(no file)");
    EXPECT_EQ(store.readOdd(), PositionStore::kUnset);
  }
}

TEST_F(PositionFiles, SaveReplacesTheFileOfTheMeasuresParity) {
  write(FilePositionStore::kEvenFile, "123456789 old text that is longer\n");
  FilePositionStore store(dir_.string());
  EXPECT_TRUE(store.save(7));
  EXPECT_TRUE(store.save(8));
  EXPECT_EQ(contents(FilePositionStore::kEvenFile), "8\n");
  EXPECT_EQ(contents(FilePositionStore::kOddFile), "7\n");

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

// Runs `call` and reports whether it came back by itself. If it waits on the
// FIFO at `fifo`, opening both ends there releases it, so a failing test ends.
bool returnsWithoutWaiting(const fs::path& fifo, const std::function<void()>& call) {
  std::packaged_task<void()> task(call);
  std::future<void> done = task.get_future();
  std::thread runner(std::move(task));
  const bool returned = done.wait_for(std::chrono::seconds(3)) == std::future_status::ready;
  if (!returned) {
    const int both = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::close(both);
  }
  runner.join();
  return returned;
}

// A directory or a FIFO where a position file belongs: it counts as unset,
// is never written, nothing waits on it, and the other file goes on working.
TEST_F(PositionFiles, SomethingElseInAFilesPlaceIsLeftAlone) {
  struct Case {
    const char* what;
    void (*make)(const fs::path&);
  };
  const Case cases[] = {
      {"directory", [](const fs::path& p) { fs::create_directory(p); }},
      {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const fs::path even = dir_ / FilePositionStore::kEvenFile;
    c.make(even);
    write(FilePositionStore::kOddFile, "301\n");
    const fs::file_type type = fs::status(even).type();
    FilePositionStore store(dir_.string());

    int32_t read = 0;
    EXPECT_TRUE(returnsWithoutWaiting(even, [&] { read = store.readEven(); })) << c.what;
    EXPECT_EQ(read, PositionStore::kUnset) << c.what;
    EXPECT_EQ(store.readOdd(), 301) << c.what;
    bool saved = true;
    EXPECT_TRUE(returnsWithoutWaiting(even, [&] { saved = store.save(302); })) << c.what;
    EXPECT_FALSE(saved) << c.what;
    EXPECT_TRUE(store.save(303)) << c.what;
    EXPECT_EQ(contents(FilePositionStore::kOddFile), "303\n") << c.what;
    EXPECT_EQ(fs::status(even).type(), type) << c.what;
  }
}

// A link in a position file's place, as another user could leave in a data
// directory: whatever it leads to is neither read nor written nor created,
// the other file goes on working, and the link is reported once.
TEST_F(PositionFiles, ALinkInAFilesPlaceIsNeverFollowed) {
  struct Case {
    const char* what;
    bool victimExists;
  };
  const Case cases[] = {{"link to a file", true}, {"dangling link", false}};
  for (const Case& c : cases) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const fs::path victim = dir_ / "profile";
    if (c.victimExists) write("profile", "export PATH=/usr/bin\n");
    fs::create_symlink(victim, dir_ / FilePositionStore::kEvenFile);
    write(FilePositionStore::kOddFile, "301\n");
    FilePositionStore store(dir_.string());

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(store.readEven(), PositionStore::kUnset) << c.what;
    EXPECT_FALSE(store.save(2)) << c.what;
    EXPECT_FALSE(store.save(4)) << c.what;
    EXPECT_TRUE(store.save(3)) << c.what;
    const std::string said = ::testing::internal::GetCapturedStderr();

    if (c.victimExists) {
      EXPECT_EQ(contents("profile"), "export PATH=/usr/bin\n") << c.what;
    } else {
      EXPECT_FALSE(fs::exists(fs::symlink_status(victim))) << c.what;
    }
    EXPECT_TRUE(fs::is_symlink(dir_ / FilePositionStore::kEvenFile)) << c.what;
    EXPECT_EQ(contents(FilePositionStore::kOddFile), "3\n") << c.what;
    const std::string path = (dir_ / FilePositionStore::kEvenFile).string();
    EXPECT_NE(said.find(path + " is a symbolic link"), std::string::npos) << said;
    EXPECT_EQ(said.find("symbolic link"), said.rfind("symbolic link"))
        << "reported more than once: " << said;
  }
}

// Only a file of the user's own with a single name is rewritten: a second
// name can lead to any of the user's files, and a file of another user's was
// put there by them. Such a file can still be read.
TEST_F(PositionFiles, OnlyTheUsersOwnSingleNamedFileIsRewritten) {
  write("profile", "42\n");
  fs::create_hard_link(dir_ / "profile", dir_ / FilePositionStore::kEvenFile);
  FilePositionStore store(dir_.string());
  EXPECT_EQ(store.readEven(), 42);
  EXPECT_FALSE(store.save(2));
  EXPECT_EQ(contents("profile"), "42\n");

  if (::geteuid() == 0) {
    write(FilePositionStore::kOddFile, "301\n");
    ASSERT_EQ(::chown((dir_ / FilePositionStore::kOddFile).c_str(), 65534, 65534), 0);
    EXPECT_EQ(store.readOdd(), 301);
    EXPECT_FALSE(store.save(3));
    EXPECT_EQ(contents(FilePositionStore::kOddFile), "301\n");
  }
}

TEST_F(PositionFiles, ANewFileIsCreatedReadableByAllWritableByTheUser) {
  const mode_t previous = ::umask(022);
  FilePositionStore store(dir_.string());
  EXPECT_TRUE(store.save(9));
  ::umask(previous);
  struct stat info;
  ASSERT_EQ(::lstat((dir_ / FilePositionStore::kOddFile).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0644u);
  EXPECT_EQ(info.st_uid, ::geteuid());
}

// Appends to `path` as fast as it can until stopped; on a full disk it takes
// every block the moment another file gives one back.
// Keeps a file growing until stopped. Written blocks take the disk's space;
// sparse growth only lengthens the file, so a reader that never stops still
// finds more to read while the disk is spared.
enum class Growth { kWritten, kSparse };
class Filler {
 public:
  explicit Filler(const fs::path& path, Growth growth = Growth::kWritten)
      : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644)),
        thread_([this, growth] {
          const std::string block(4096, ' ');
          off_t length = 0;
          while (!stop_.load(std::memory_order_relaxed)) {
            const bool grown = growth == Growth::kWritten
                                   ? ::write(fd_, block.data(), block.size()) > 0
                                   : ::ftruncate(fd_, length += 4096) == 0;
            if (grown) written_.fetch_add(1, std::memory_order_relaxed);
          }
        }) {}
  ~Filler() {
    stop();
    ::close(fd_);
  }
  void stop() {
    stop_.store(true, std::memory_order_relaxed);
    if (thread_.joinable()) thread_.join();
  }
  uint64_t blocks() const { return written_.load(std::memory_order_relaxed); }

 private:
  int fd_;
  std::atomic<bool> stop_{false};
  std::atomic<uint64_t> written_{0};
  std::thread thread_;
};

// A file that another program keeps growing is read only as far as a
// position can reach, so start-up never waits on it.
TEST_F(PositionFiles, AGrowingFileIsReadOnlyAsFarAsAPositionReaches) {
  write(FilePositionStore::kEvenFile, "");
  Filler filler(dir_ / FilePositionStore::kEvenFile, Growth::kSparse);
  while (filler.blocks() < 4) std::this_thread::yield();
  FilePositionStore store(dir_.string());
  auto read = std::async(std::launch::async, [&] { return store.readEven(); });
  const std::future_status status = read.wait_for(std::chrono::seconds(5));
  filler.stop();  // ends a read that did not end by itself
  EXPECT_EQ(status, std::future_status::ready) << "the read of a growing file did not end";
}

// The disk full, and kept full by a program that takes any space given back:
// a save either puts the new value in or leaves the old one, so the position
// survives. Runs on a small tmpfs in a mount namespace of the test's own,
// which needs root.
TEST_F(PositionFiles, ASaveOnADiskKeptFullLeavesTheOldValueOrTheNew) {
  if (::unshare(CLONE_NEWNS) != 0 ||
      ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    GTEST_SKIP() << "no mount namespace of its own (needs root): " << std::strerror(errno);
  }
  ASSERT_EQ(::mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=64k"), 0) << std::strerror(errno);
  mounted_ = true;
  write(FilePositionStore::kEvenFile, "1000\n");
  write(FilePositionStore::kOddFile, "1001\n");
  int32_t stored[2] = {1000, 1001};
  {
    Filler filler(dir_ / "fill");
    struct statvfs space;
    while (::statvfs(dir_.c_str(), &space) == 0 && space.f_bfree > 0) std::this_thread::yield();
    FilePositionStore store(dir_.string());
    for (uint32_t measure = 1002; measure < 21002; ++measure) {
      const bool saved = store.save(measure);
      int32_t& before = stored[measure % 2];
      const int32_t now = measure % 2 != 0 ? store.readOdd() : store.readEven();
      ASSERT_TRUE(now == before || (saved && now == static_cast<int32_t>(measure)))
          << "after the save of " << measure << " (" << (saved ? "saved" : "failed")
          << ") the file reads " << now << "; before, it held " << before;
      before = now;
    }
  }
}

TEST(MemoryPositions, KeepsSavesAsAFileWouldReadThemBack) {
  MemoryPositionStore store(100, 101);
  EXPECT_EQ(store.readEven(), 100);
  EXPECT_EQ(store.readOdd(), 101);
  EXPECT_TRUE(store.save(102));
  EXPECT_TRUE(store.save(4294967295u));
  EXPECT_EQ(store.readEven(), 102);
  EXPECT_EQ(store.readOdd(), PositionStore::kUnset);
}

}  // namespace
}  // namespace quorvane
