#pragma once
#include <memory>
#include <string>

namespace quorvane::tool {

// An output that appears at its path only once it is complete: the bytes go
// to a temporary file beside the path, which takes the path's place in one
// rename when committed. Until then a file already at the path is untouched,
// and a file given up (or the process ended by SIGINT, SIGTERM or SIGHUP once
// removeUnfinishedFilesOnSignals ran) leaves nothing behind. A path that names
// something other than a regular file (a FIFO, a terminal, /dev/null) takes
// the bytes as they come, like standard output ("-").
// Main thread; the signal handler only reads what registration published.
class WholeFile {
 public:
  // Nothing, with `error` set to the path and the system's reason, when the
  // temporary file cannot be created.
  static std::unique_ptr<WholeFile> create(const std::string& path, std::string& error);
  ~WholeFile();
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;

  int descriptor() const { return fd_; }
  // "cannot write 'PATH': REASON" (or "standard output"), for messages.
  std::string failure(const std::string& reason) const;
  // Flushes to the disk and renames into place; false, with `error` set, when
  // that failed (and then nothing is left at the path that was not there).
  bool commit(std::string& error);

 private:
  WholeFile(std::string name, std::string target, std::string temporary, int fd, int slot);
  std::string name_;
  std::string target_;     // where commit renames to; empty: written in place
  std::string temporary_;  // empty: nothing to rename or remove
  int fd_;
  int slot_;  // the signal handler's entry for the temporary file, or -1
};

// From now on SIGINT, SIGTERM and SIGHUP remove every uncommitted temporary
// file before ending the process as the signal would have.
void removeUnfinishedFilesOnSignals();

}  // namespace quorvane::tool
