/*
 * Reads short settings and replaces files by way of a temporary beside them. The rename comes only
 * after both the write and the close have succeeded.
 */
#include "app/setting_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace quorvane {

namespace {

constexpr size_t kMostSettingBytes = 64;

}  // namespace

std::optional<std::string> readSettingFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  char text[kMostSettingBytes];
  // A single read: text past 64 bytes is cut off, and an empty file gives an empty string, not
  // nothing.
  const ssize_t length = read(fd, text, sizeof text);
  close(fd);
  if (length < 0) return std::nullopt;
  return std::string(text, static_cast<size_t>(length));
}

bool writeWholeFile(const std::string& path, const void* bytes, size_t size) {
  const std::string temporary = path + ".new";
  const int fd =
      open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // A short write counts as a failure, so a truncated temporary is never renamed into place.
  const bool written = write(fd, bytes, size) == static_cast<ssize_t>(size);
  const bool closed = close(fd) == 0;
  if (written && closed && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
  unlink(temporary.c_str());
  return false;
}

}  // namespace quorvane
