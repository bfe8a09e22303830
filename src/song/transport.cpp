#include "song/transport.h"

namespace quorvane {

Transport::Place Transport::place() const {
  AudioLock lock(host_);
  return {play_.totalMeasure.load(std::memory_order_relaxed),
          play_.loopPos.load(std::memory_order_relaxed)};
}

uint32_t Transport::beginReplay(int measures) {
  uint32_t measure = play_.totalMeasure.load();
  uint32_t replay = 0;
  for (int i = 0; i < measures; ++i) {
    if (measure > 1) {
      --measure;
      ++replay;
    }
  }
  play_.totalMeasure.store(measure);
  play_.preLoadCount.store(static_cast<int32_t>(replay));
  return replay;
}

}  // namespace quorvane
