#include "shell/engine.h"

namespace quorvane {

Engine::Engine(Host& host, const Edition& edition, PositionStore& positions,
               std::string dataDirectory)
    : host(host),
      edition(edition),
      positions(positions),
      dataDirectory(std::move(dataDirectory)),
      play(edition.playBufferBytes) {}

std::string Engine::dataPath(const char* name) const {
  if (dataDirectory.empty()) return name;
  return dataDirectory + "/" + name;
}

}  // namespace quorvane
