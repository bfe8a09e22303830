/*
 * Reads the playing position as one consistent pair and moves it back for a silent replay.
 */
#include "song/transport.h"

#include <algorithm>

namespace quorvane {

Transport::Place Transport::place() const {
  AudioLock lock(host_);
  return {play_.totalMeasure.load(std::memory_order_relaxed),
          play_.loopPos.load(std::memory_order_relaxed)};
}

uint32_t Transport::beginReplay(int measures) {
  const uint32_t replay = replayLength(play_.totalMeasure.load(), measures);
  play_.totalMeasure.store(play_.totalMeasure.load() - replay);
  play_.preLoadCount.store(static_cast<int32_t>(replay));
  return replay;
}

uint32_t Transport::replayLength(uint32_t measure, int measures) {
  // Without this, measure 0 would wrap in measure - 1 and a negative count would turn huge in the
  // cast.
  if (measure <= 1 || measures <= 0) return 0;
  // At measure 3 with 8 asked, min(8, 2) gives 2, so the replay begins at measure 1.
  return std::min(static_cast<uint32_t>(measures), measure - 1);
}

}  // namespace quorvane
