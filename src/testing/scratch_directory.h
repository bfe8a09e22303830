#pragma once
// Test support: a directory of the test's own, made fresh under TMPDIR and
// removed with everything in it when the object goes. ctest runs every test
// as its own process, several at once, so no two tests may share a path: the
// name carries the running test's name for whoever looks in TMPDIR, and
// mkdtemp makes it unique.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace quorvane {

class ScratchDirectory {
 public:
  // Named after the running test, or `name` when given (a fixture made once
  // per program).
  explicit ScratchDirectory(std::string name = "") {
    if (name.empty()) {
      const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
      name =
          "quorvane-" + (test != nullptr ? std::string(test->test_suite_name()) + "." + test->name()
                                         : std::string("test"));
    }
    // Parameterised tests have slashes in their names.
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    std::string pattern = (std::filesystem::temp_directory_path() / (name + ".XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "cannot make a scratch directory " << pattern;
      return;
    }
    path_ = pattern;
  }
  ~ScratchDirectory() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string string() const { return path_.string(); }
  // The path of `name` inside the directory.
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace quorvane
