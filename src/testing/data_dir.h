#pragma once
// Test support: a fresh directory of its own for each test.
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace quorvane {

// A directory made with a name no other test can have, removed afterwards.
class DataDir {
 public:
  DataDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quorvane-samples-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~DataDir() { std::filesystem::remove_all(path_); }
  DataDir(const DataDir&) = delete;
  DataDir& operator=(const DataDir&) = delete;
  std::string file(const std::string& name) const {
    return (std::filesystem::path(path_) / name).string();
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace quorvane
