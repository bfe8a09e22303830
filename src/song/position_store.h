#pragma once
#include <atomic>
#include <cstdint>
#include <string>

namespace quorvane {

// Where the song position survives between runs: the last even measure
// prepared and the last odd one, each in a file of its own, so that a save cut
// short by a crash leaves the other file and so the position intact.
// Main thread.
class PositionStore {
 public:
  static constexpr int32_t kUnset = 1;  // what a missing or unreadable value counts as

  virtual ~PositionStore() = default;
  virtual int32_t readEven() = 0;
  virtual int32_t readOdd() = 0;
  // Returns false when the save failed; playback never depends on it.
  virtual bool save(uint32_t measure) = 0;
};

// The position as the store gave it at start-up, and how the last save went.
struct StoredPosition {
  int32_t storedEven = 1;  // the two positions read at start-up
  int32_t storedOdd = 1;
  bool positionSaveFailed = false;  // the last save of the position
};

// The files live in a working directory another user may have prepared, so
// they are opened without following links, and only a regular file of the
// user's own with a single name is ever written. A link in a file's place is
// reported once on stderr and left alone.
class FilePositionStore : public PositionStore {
 public:
  explicit FilePositionStore(std::string directory);
  int32_t readEven() override;
  int32_t readOdd() override;
  bool save(uint32_t measure) override;

  static constexpr const char* kEvenFile = "meas1.txt";
  static constexpr const char* kOddFile = "meas2.txt";

 private:
  int32_t readFile(const char* name);
  bool writeFile(const char* name, uint32_t measure);
  // Whether the file may be opened at all; says so once when it is a link.
  bool mayOpen(const char* name, const std::string& path);
  std::string pathOf(const char* name) const;
  std::string directory_;
  std::atomic<unsigned> linksReported_{0};  // one bit per file: even, odd
};

// Holds the two values in memory and never writes anywhere: the offline
// renderer uses it so that it never touches a user's position files. A save
// is kept as the file would read it back.
class MemoryPositionStore : public PositionStore {
 public:
  MemoryPositionStore(int32_t even, int32_t odd) : even_(even), odd_(odd) {}
  int32_t readEven() override { return even_; }
  int32_t readOdd() override { return odd_; }
  bool save(uint32_t measure) override;

 private:
  int32_t even_;
  int32_t odd_;
};

}  // namespace quorvane
