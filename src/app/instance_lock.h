#pragma once
#include <optional>
#include <string>

namespace quorvane {

// One program per working directory: both editions keep their song position
// there, and two of them would overwrite each other's. The lock is an flock
// on a file in that directory, so it dies with its holder, however the holder
// ends; the file itself may stay and means nothing on its own.
class InstanceLock {
 public:
  enum class Outcome {
    kHeld,         // this process holds the lock
    kHeldByOther,  // another process does
    kUnavailable,  // the file cannot be opened or locked (a read-only directory)
  };

  // Tries once, without waiting.
  explicit InstanceLock(const char* path);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  Outcome outcome() const { return outcome_; }

  // The holder writes where it can be reached (its bus name), for the next
  // start to find it; an empty note when it cannot be reached.
  void writeNote(const std::string& note);

  // What the holder wrote; nothing while it has written nothing yet.
  static std::optional<std::string> readNote(const char* path);

 private:
  int fd_ = -1;
  Outcome outcome_ = Outcome::kUnavailable;
};

}  // namespace quorvane
