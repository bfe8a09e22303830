#include "app/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace quorvane {

namespace {

// A link at the lock's place is refused rather than followed: the lock file
// is written to, and a link planted there must not redirect the write.
constexpr int kOpenFlags = O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC;
constexpr size_t kNoteLimit = 255;

}  // namespace

InstanceLock::InstanceLock(const char* path) {
  fd_ = open(path, kOpenFlags, 0600);
  if (fd_ < 0) return;
  int result = 0;
  do {
    result = flock(fd_, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) {
    outcome_ = Outcome::kHeld;
    return;
  }
  outcome_ = errno == EWOULDBLOCK ? Outcome::kHeldByOther : Outcome::kUnavailable;
  close(fd_);
  fd_ = -1;
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) close(fd_);
}

void InstanceLock::writeNote(const std::string& note) {
  if (fd_ < 0) return;
  if (ftruncate(fd_, 0) != 0) return;
  const std::string line = note + "\n";
  // A short note that cannot be written leaves the next start without it; it
  // then says that another program plays here, which is still true.
  [[maybe_unused]] ssize_t written = pwrite(fd_, line.data(), line.size(), 0);
}

std::optional<std::string> InstanceLock::readNote(const char* path) {
  const int fd = open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  char buffer[kNoteLimit + 1] = {};
  const ssize_t got = read(fd, buffer, kNoteLimit);
  close(fd);
  if (got <= 0) return std::nullopt;
  std::string note(buffer, static_cast<size_t>(got));
  // Only a whole line counts: a note being written has no end yet.
  const size_t end = note.find('\n');
  if (end == std::string::npos) return std::nullopt;
  note.resize(end);
  return note;
}

}  // namespace quorvane
