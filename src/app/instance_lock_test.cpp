#include "app/instance_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "testing/scratch_directory.h"

namespace quorvane {
namespace {

using Outcome = InstanceLock::Outcome;

class InstanceLockTest : public ::testing::Test {
 protected:
  ScratchDirectory directory_;
  std::string path_ = directory_.file("quorvane.lock");
};

TEST_F(InstanceLockTest, OneHolderAtATimeAndFreeOnceItLetsGo) {
  {
    InstanceLock first(path_.c_str());
    ASSERT_EQ(first.outcome(), Outcome::kHeld);
    InstanceLock second(path_.c_str());
    EXPECT_EQ(second.outcome(), Outcome::kHeldByOther);
  }
  InstanceLock after(path_.c_str());
  EXPECT_EQ(after.outcome(), Outcome::kHeld);
}

// A holder killed outright leaves its file behind, and that file does not
// keep the next start out.
TEST_F(InstanceLockTest, AKilledHolderLeavesNoLock) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    InstanceLock held(path_.c_str());
    const char outcome = held.outcome() == Outcome::kHeld ? 'y' : 'n';
    [[maybe_unused]] ssize_t sent = write(ready[1], &outcome, 1);
    pause();
    _exit(0);
  }
  close(ready[1]);
  char outcome = 0;
  ASSERT_EQ(read(ready[0], &outcome, 1), 1);
  close(ready[0]);
  ASSERT_EQ(outcome, 'y');
  EXPECT_EQ(InstanceLock(path_.c_str()).outcome(), Outcome::kHeldByOther);

  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(std::filesystem::exists(path_));
  EXPECT_EQ(InstanceLock(path_.c_str()).outcome(), Outcome::kHeld);
}

// The next start learns where the holder can be reached only from a whole
// line; an empty line is a holder without a bus.
TEST_F(InstanceLockTest, TheNoteIsReadOnlyOnceWhole) {
  InstanceLock held(path_.c_str());
  EXPECT_EQ(InstanceLock::readNote(path_.c_str()), std::nullopt);
  held.writeNote("org.mpris.MediaPlayer2.quorvane.instance42");
  EXPECT_EQ(InstanceLock::readNote(path_.c_str()), "org.mpris.MediaPlayer2.quorvane.instance42");
  held.writeNote("");
  EXPECT_EQ(InstanceLock::readNote(path_.c_str()), "");
}

// A link planted at the lock's place is neither followed nor written through.
TEST_F(InstanceLockTest, ALinkAtTheLocksPlaceIsRefused) {
  const std::string target = directory_.file("elsewhere");
  ASSERT_EQ(symlink(target.c_str(), path_.c_str()), 0);
  InstanceLock lock(path_.c_str());
  EXPECT_EQ(lock.outcome(), Outcome::kUnavailable);
  lock.writeNote("written");
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_EQ(InstanceLock::readNote(path_.c_str()), std::nullopt);
}

TEST_F(InstanceLockTest, ADirectoryThatCannotHoldTheFileLeavesTheLockUnavailable) {
  const std::string missing = directory_.file("missing/quorvane.lock");
  EXPECT_EQ(InstanceLock(missing.c_str()).outcome(), Outcome::kUnavailable);
}

}  // namespace
}  // namespace quorvane
