#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::radio {

// Where a station sends its stream: icecast://[USER@]HOST[:PORT]/MOUNT.
struct IcecastTarget {
  std::string user = "source";
  std::string host;
  uint16_t port = 8000;
  std::string mount;  // begins with '/'
};

// Nothing, with `error` set, when the text is not such a URL. A password in
// it is refused, since a command line that holds it is seen by every `ps`:
// the error then ends with `passwordAdvice`, where the caller takes it from.
std::optional<IcecastTarget> parseIcecastUrl(const std::string& url,
                                             std::string_view passwordAdvice, std::string& error);

}  // namespace quorvane::radio
