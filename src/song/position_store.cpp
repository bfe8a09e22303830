#include "song/position_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <limits>

#include "song/measure_number.h"

namespace quorvane {

namespace {

// What a position file can usefully hold: a number takes at most a dozen
// characters, and white space before it is allowed, but a file that goes on
// (one another program keeps growing, say) is not read without end.
constexpr size_t kMostBytesRead = 4096;

// A number as "%d" finds it in the file's first kMostBytesRead bytes; out of
// int32 counts as unset.
int32_t readMeasureNumber(int fd) {
  DecimalScanner scanner;
  char buffer[kMostBytesRead];
  size_t total = 0;
  while (total < sizeof buffer) {
    const ssize_t got = ::read(fd, buffer + total, sizeof buffer - total);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    for (ssize_t i = 0; i < got; ++i) {
      if (!scanner.feed(buffer[total + static_cast<size_t>(i)]))
        return fitsInt32(scanner.value()).value_or(PositionStore::kUnset);
    }
    total += static_cast<size_t>(got);
  }
  return fitsInt32(scanner.value()).value_or(PositionStore::kUnset);
}

// Writes the text over the start of the file. The bytes it replaces hold
// space the file already has, so a full disk cannot take it away between
// cutting the old value and writing the new (see writeFile).
bool writeAtStart(int fd, const char* text, size_t size) {
  off_t at = 0;
  while (size > 0) {
    const ssize_t put = ::pwrite(fd, text, size, at);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    text += put;
    size -= static_cast<size_t>(put);
    at += put;
  }
  return true;
}

// Closes the descriptor when the scope ends.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now; false when the close reports a lost write.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Non-blocking, so a FIFO that slipped in after the check is never waited on.
constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

}  // namespace

FilePositionStore::FilePositionStore(std::string directory) : directory_(std::move(directory)) {}

int32_t FilePositionStore::readEven() {
  return readFile(kEvenFile);
}
int32_t FilePositionStore::readOdd() {
  return readFile(kOddFile);
}

bool FilePositionStore::save(uint32_t measure) {
  return writeFile(measure % 2 != 0 ? kOddFile : kEvenFile, measure);
}

std::string FilePositionStore::pathOf(const char* name) const {
  return directory_.empty() ? std::string(name) : directory_ + "/" + name;
}

// Only a plain file, or none yet, can hold a position: opening a FIFO would
// wait for another program, a device is nothing of ours to write, and a link
// may lead to any file of the user's.
bool FilePositionStore::mayOpen(const char* name, const std::string& path) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT;
  if (S_ISLNK(info.st_mode)) {
    const unsigned bit = std::strcmp(name, kEvenFile) == 0 ? 1u : 2u;
    if ((linksReported_.fetch_or(bit, std::memory_order_relaxed) & bit) == 0) {
      std::fprintf(stderr,
                   "quorvane: %s is a symbolic link; the song position is neither read from it "
                   "nor saved through it\n",
                   path.c_str());
    }
    return false;
  }
  return S_ISREG(info.st_mode);
}

int32_t FilePositionStore::readFile(const char* name) {
  const std::string path = pathOf(name);
  if (!mayOpen(name, path)) return kUnset;
  Descriptor file(::open(path.c_str(), O_RDONLY | kOpenFlags));
  struct stat info;
  if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return kUnset;
  const int blocking = ::fcntl(file.get(), F_GETFL);
  if (blocking >= 0) ::fcntl(file.get(), F_SETFL, blocking & ~O_NONBLOCK);
  return readMeasureNumber(file.get());
}

bool FilePositionStore::writeFile(const char* name, uint32_t measure) {
  const std::string path = pathOf(name);
  if (!mayOpen(name, path)) return false;
  // No O_TRUNC: nothing is cut before the file is known to be the user's own.
  Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | kOpenFlags, 0644));
  struct stat info;
  if (file.get() < 0 || ::fstat(file.get(), &info) != 0) return false;
  // A second name may be another user's way to one of this user's files.
  if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || info.st_nlink != 1) return false;
  char line[16];
  const int length = std::snprintf(line, sizeof line, "%" PRIu32 "\n", measure);
  // The new value is written over the old one and only then is the file cut
  // to its length. Cutting first would give the old value's disk space back,
  // and on a full disk another writer may take it before the new value is in:
  // the file would be left empty, and the next save of the other file could
  // empty that one the same way. A save cut short by a crash before the cut
  // leaves the new value followed by the old one's last digits after its line
  // end, which reads as the new value.
  if (!writeAtStart(file.get(), line, static_cast<size_t>(length))) return false;
  if (::ftruncate(file.get(), length) != 0) return false;
  return file.close();
}

bool MemoryPositionStore::save(uint32_t measure) {
  // Kept as a file would read it back: a value beyond int32 reads as unset.
  const int32_t value = measure <= static_cast<uint32_t>(std::numeric_limits<int32_t>::max())
                            ? static_cast<int32_t>(measure)
                            : kUnset;
  (measure % 2 != 0 ? odd_ : even_) = value;
  return true;
}

}  // namespace quorvane
