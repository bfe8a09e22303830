#include "song/position_store.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "song/measure_number.h"

namespace quorvane {

namespace {

// A number as "%d" finds it, from the stream; out of int32 counts as unset.
int32_t readMeasureNumber(std::istream& in) {
  DecimalScanner scanner;
  for (int c = in.get(); c != EOF; c = in.get()) {
    if (!scanner.feed(static_cast<char>(c))) break;
  }
  return fitsInt32(scanner.value()).value_or(PositionStore::kUnset);
}

// Only a plain file, or none yet, can hold a position: opening a FIFO would
// wait for another program, and a device is nothing of ours to write.
bool isPositionFile(const std::string& path) {
  std::error_code error;
  const std::filesystem::file_type type = std::filesystem::status(path, error).type();
  return type == std::filesystem::file_type::regular ||
         type == std::filesystem::file_type::not_found;
}

}  // namespace

FilePositionStore::FilePositionStore(std::string directory) : directory_(std::move(directory)) {}

int32_t FilePositionStore::readEven() {
  return readFile(kEvenFile);
}
int32_t FilePositionStore::readOdd() {
  return readFile(kOddFile);
}

std::string FilePositionStore::pathOf(const char* name) const {
  return directory_.empty() ? std::string(name) : directory_ + "/" + name;
}

int32_t FilePositionStore::readFile(const char* name) {
  const std::string path = pathOf(name);
  if (!isPositionFile(path)) return kUnset;
  stream_.clear();
  stream_.open(path, std::ios::in);
  if (!stream_.is_open()) return kUnset;
  const int32_t value = readMeasureNumber(stream_);
  stream_.close();
  return value;
}

bool FilePositionStore::save(uint32_t measure) {
  const std::string path = pathOf(measure % 2 != 0 ? kOddFile : kEvenFile);
  if (!isPositionFile(path)) return false;
  stream_.clear();
  stream_.open(path, std::ios::out | std::ios::trunc);
  if (!stream_.is_open()) return false;
  char line[16];
  std::snprintf(line, sizeof line, "%" PRIu32 "\n", measure);
  stream_ << line;
  stream_.flush();
  const bool written = stream_.good();
  stream_.close();
  return written && !stream_.fail();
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
