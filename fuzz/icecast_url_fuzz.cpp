// The Icecast address: an accepted one has a host and a mount that begins
// with '/', and a refused one says why.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "station/icecast_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string url(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto target = quorvane::radio::parseIcecastUrl(url, "", error);
  if (target) {
    if (target->host.empty() || target->mount.empty() || target->mount.front() != '/') std::abort();
    if (target->user.find(':') != std::string::npos) std::abort();  // a password slipped through
  } else if (error.empty()) {
    std::abort();
  }
  return 0;
}
