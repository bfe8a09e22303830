#pragma once
#include <optional>
#include <string>

namespace quorvane {

// A listener's choice kept across runs in a small file of the working
// directory, beside the position files: whole or absent, as it is written to
// a temporary and renamed into place.
// Main thread.

// The file's text, at most a short line's worth; nothing when it is absent.
std::optional<std::string> readSettingFile(const std::string& path);
// False when it could not be written; the old file, if any, stays.
bool writeWholeFile(const std::string& path, const void* bytes, size_t size);
inline bool writeSettingFile(const std::string& path, const std::string& text) {
  return writeWholeFile(path, text.data(), text.size());
}

}  // namespace quorvane
