#include "station/icecast_target.h"

#include <charconv>

namespace quorvane::radio {

namespace {

constexpr std::string_view kScheme = "icecast://";
constexpr size_t kLongestShown = 120;

bool isAlphanumeric(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}
bool isUserCharacter(char c) {
  return isAlphanumeric(c) || c == '.' || c == '_' || c == '-';
}
bool isHostCharacter(char c) {
  return isAlphanumeric(c) || c == '.' || c == '-';
}
bool isMountCharacter(char c) {
  return isAlphanumeric(c) || c == '.' || c == '_' || c == '~' || c == '-';
}
template <typename Test>
bool all(std::string_view text, Test test) {
  for (char c : text) {
    if (!test(c)) return false;
  }
  return true;
}

// The URL as messages show it: whatever could be a password (from the first
// ':' after the scheme to the last '@') is hidden, and a long one is cut.
std::string shown(std::string_view url) {
  std::string text(url);
  const size_t authority = url.find("://");
  const size_t start = authority == std::string_view::npos ? 0 : authority + 3;
  const size_t at = url.rfind('@');
  const size_t colon = url.find(':', start);
  if (at != std::string_view::npos && colon != std::string_view::npos && colon < at) {
    text = std::string(url.substr(0, colon + 1)) + "***" + std::string(url.substr(at));
  }
  if (text.size() > kLongestShown) text = text.substr(0, kLongestShown) + "...";
  return "'" + text + "'";
}

// A host name DNS can hold: labels of 1 to 63 letters, digits or '-', 253
// characters in all, a final dot allowed.
bool isHostName(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  if (host.back() == '.') host.remove_suffix(1);
  for (;;) {
    const size_t dot = host.find('.');
    const std::string_view label = host.substr(0, dot);
    if (label.empty() || label.size() > 63) return false;
    if (dot == std::string_view::npos) return true;
    host.remove_prefix(dot + 1);
  }
}

}  // namespace

// Read left to right in one pass, so that no length of text costs more than
// its length: icecast://[USER@]HOST[:PORT]/STEP[/STEP...].
std::optional<IcecastTarget> parseIcecastUrl(const std::string& url,
                                             std::string_view passwordAdvice, std::string& error) {
  const std::string form = shown(url) + " is not icecast://HOST:PORT/MOUNT";
  if (!std::string_view(url).starts_with(kScheme)) {
    error = form;
    return std::nullopt;
  }
  std::string_view rest = std::string_view(url).substr(kScheme.size());
  IcecastTarget target;
  // A user and password end at the last '@', which neither a host nor a mount holds.
  const size_t at = rest.rfind('@');
  if (at != std::string_view::npos) {
    const std::string_view user = rest.substr(0, at);
    if (user.find(':') != std::string_view::npos) {
      error = "the server address holds a password; " + std::string(passwordAdvice);
      return std::nullopt;
    }
    if (user.empty() || !all(user, isUserCharacter)) {
      error = form;
      return std::nullopt;
    }
    target.user = user;
    rest.remove_prefix(at + 1);
  }
  // An IPv6 literal would need brackets in the request's Host line, which
  // libshout does not write: such a server is reached through a host name.
  if (rest.starts_with('[')) {
    error = "IPv6 addresses such as in " + shown(url) +
            " are not supported; give a host name or an IPv4 address";
    return std::nullopt;
  }
  const size_t slash = rest.find('/');
  std::string_view address = rest.substr(0, slash);
  const std::string_view mount =
      slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
  const size_t colon = address.find(':');
  if (colon != std::string_view::npos) {
    const std::string_view digits = address.substr(colon + 1);
    address = address.substr(0, colon);
    if (digits.empty() || digits.size() > 5 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos) {
      error = form;
      return std::nullopt;
    }
    int port = 0;  // at most five digits, so no overflow
    std::from_chars(digits.data(), digits.data() + digits.size(), port);
    if (port < 1 || port > 65535) {
      error = "port " + std::string(digits) + " is not from 1 to 65535";
      return std::nullopt;
    }
    target.port = static_cast<uint16_t>(port);
  }
  // Host names, IPv4 addresses and mounts of plain characters only: they go
  // into an HTTP request line.
  if (address.empty() || !all(address, isHostCharacter) || mount.size() < 2) {
    error = form;
    return std::nullopt;
  }
  bool dotStep = false;
  for (std::string_view steps = mount.substr(1);;) {
    const size_t next = steps.find('/');
    const std::string_view step = steps.substr(0, next);
    if (step.empty() || !all(step, isMountCharacter)) {
      error = form;
      return std::nullopt;
    }
    dotStep = dotStep || step == "." || step == "..";
    if (next == std::string_view::npos) break;
    steps.remove_prefix(next + 1);
  }
  // A name longer than DNS allows could never resolve.
  if (!isHostName(address)) {
    error = "'" + std::string(address.substr(0, 64)) + (address.size() > 64 ? "...'" : "'") +
            " is not a host name (labels of 1 to 63 letters, digits or '-', 253 in all)";
    return std::nullopt;
  }
  target.host = address;
  target.mount = mount;
  // Icecast answers a mount with . or .. steps with 400 Bad Request.
  if (dotStep) {
    error = "the mount '" + target.mount + "' holds a . or .. step, which Icecast refuses";
    return std::nullopt;
  }
  return target;
}

}  // namespace quorvane::radio
