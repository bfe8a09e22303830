#include "whole_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace quorvane::tool {

namespace {

// The temporary files a signal must remove: render has at most its output and
// its reduction log open. A path is written before its flag is raised, and
// the flag lowered before the path is forgotten, so the handler only ever
// reads a whole path.
constexpr int kSlots = 4;
char gTemporaryPaths[kSlots][PATH_MAX];
std::atomic<bool> gSlotUsed[kSlots];
static_assert(std::atomic<bool>::is_always_lock_free);

int registerTemporary(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (int slot = 0; slot < kSlots; ++slot) {
    if (gSlotUsed[slot].load(std::memory_order_relaxed)) continue;
    std::memcpy(gTemporaryPaths[slot], path.c_str(), path.size() + 1);
    gSlotUsed[slot].store(true, std::memory_order_release);
    return slot;
  }
  return -1;
}

void forgetTemporary(int slot) {
  if (slot >= 0) gSlotUsed[slot].store(false, std::memory_order_release);
}

extern "C" void removeAndEnd(int signal) {
  for (int slot = 0; slot < kSlots; ++slot) {
    if (gSlotUsed[slot].load(std::memory_order_acquire)) ::unlink(gTemporaryPaths[slot]);
  }
  // Ended by the signal itself, so the caller sees the status it expects.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

constexpr const char* kStandardOutput = "standard output";

std::string cannotWrite(const std::string& name, const std::string& why) {
  const std::string shown = name == kStandardOutput ? name : "'" + name + "'";
  return "cannot write " + shown + ": " + why;
}

std::string reason(const std::string& name, int error) {
  return cannotWrite(name, std::strerror(error));
}

// A new file beside `target`, named after it and the process, that nothing
// else has: O_EXCL never opens one that is there already.
int createBeside(const std::string& target, std::string& temporary) {
  const std::filesystem::path where(target);
  const std::filesystem::path directory = where.has_parent_path() ? where.parent_path() : ".";
  for (unsigned attempt = 0;; ++attempt) {
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%ld.%u.part", static_cast<long>(::getpid()), attempt);
    std::string name = ".";
    name.append(where.filename().string()).append(suffix);
    temporary = (directory / name).string();
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST || attempt == 100) return fd;
  }
}

}  // namespace

WholeFile::WholeFile(std::string name, std::string target, std::string temporary, int fd, int slot)
    : name_(std::move(name)),
      target_(std::move(target)),
      temporary_(std::move(temporary)),
      fd_(fd),
      slot_(slot) {}

std::unique_ptr<WholeFile> WholeFile::create(const std::string& path, std::string& error) {
  if (path == "-") {
    // A descriptor of its own, so that finishing it never closes standard output.
    const int fd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
      error = reason(kStandardOutput, errno);
      return nullptr;
    }
    return std::unique_ptr<WholeFile>(new WholeFile(kStandardOutput, "", "", fd, -1));
  }
  struct stat info;
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    if (S_ISDIR(info.st_mode)) {
      error = reason(path, EISDIR);
      return nullptr;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
      error = reason(path, errno);
      return nullptr;
    }
    return std::unique_ptr<WholeFile>(new WholeFile(path, "", "", fd, -1));
  }
  // A link is followed, as writing through it would: the file it leads to is
  // the one replaced.
  std::error_code lookup;
  std::string target = std::filesystem::weakly_canonical(path, lookup).string();
  if (lookup || target.empty()) target = path;
  std::string temporary;
  const int fd = createBeside(target, temporary);
  if (fd < 0) {
    error = reason(path, errno);
    return nullptr;
  }
  const int slot = registerTemporary(temporary);
  return std::unique_ptr<WholeFile>(new WholeFile(path, target, temporary, fd, slot));
}

std::string WholeFile::failure(const std::string& why) const {
  return cannotWrite(name_, why);
}

WholeFile::~WholeFile() {
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    forgetTemporary(slot_);
  }
  if (fd_ >= 0) ::close(fd_);
}

bool WholeFile::commit(std::string& error) {
  if (temporary_.empty()) {
    if (::close(fd_) == 0) {
      fd_ = -1;
      return true;
    }
    fd_ = -1;
    error = reason(name_, errno);
    return false;
  }
  // On the disk before it takes the old file's place, so that a crash after
  // the rename cannot leave an empty file where a whole one was.
  if (::fsync(fd_) != 0 || ::close(fd_) != 0) {
    error = reason(name_, errno);
    fd_ = -1;
    return false;
  }
  fd_ = -1;
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    error = reason(name_, errno);
    return false;
  }
  forgetTemporary(slot_);
  temporary_.clear();
  return true;
}

void removeUnfinishedFilesOnSignals() {
  struct sigaction action {};
  action.sa_handler = removeAndEnd;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, signal);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    // A signal ignored from the start (nohup, a shell's background job) stays ignored.
    struct sigaction before {};
    if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
}

}  // namespace quorvane::tool
