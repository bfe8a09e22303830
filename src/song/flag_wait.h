#pragma once
#include <atomic>

#include "song/host.h"

namespace quorvane {

// The main thread's wait for a worker: polls every millisecond until `flag`
// is set. The load is an acquire, so what the worker published before it
// set the flag can be read afterwards.
// Main thread.
inline void waitForFlag(Host& host, const std::atomic<bool>& flag) {
  while (!flag.load(std::memory_order_acquire)) host.delay(1);
}

}  // namespace quorvane
