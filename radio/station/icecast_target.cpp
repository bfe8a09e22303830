#include "station/icecast_target.h"

#include <charconv>
#include <regex>

namespace quorvane::radio {

std::optional<IcecastTarget> parseIcecastUrl(const std::string& url,
                                             std::string_view passwordAdvice, std::string& error) {
  // Host names, IPv4 addresses and mounts of plain characters only: they go
  // into an HTTP request line.
  static const std::regex kUrl(
      "icecast://(?:([A-Za-z0-9._-]+)(:[^@]*)?@)?([A-Za-z0-9.-]+)(?::([0-9]{1,5}))?"
      "(/[A-Za-z0-9._~-]+(?:/[A-Za-z0-9._~-]+)*)");
  std::smatch parts;
  if (!std::regex_match(url, parts, kUrl)) {
    error = "'" + url + "' is not icecast://HOST:PORT/MOUNT";
    return std::nullopt;
  }
  if (parts[2].matched) {
    error = "the server address holds a password; " + std::string(passwordAdvice);
    return std::nullopt;
  }
  IcecastTarget target;
  if (parts[1].matched) target.user = parts[1];
  target.host = parts[3];
  if (parts[4].matched) {
    // At most five digits, so no overflow.
    const std::string digits = parts[4];
    int port = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), port);
    if (port < 1 || port > 65535) {
      error = "port " + digits + " is not from 1 to 65535";
      return std::nullopt;
    }
    target.port = static_cast<uint16_t>(port);
  }
  target.mount = parts[5];
  return target;
}

}  // namespace quorvane::radio
