#include "platform/large_blocks.h"

#include <malloc.h>

namespace quorvane {

void returnLargeBlocksWhenFreed() {
  constexpr int kLargeBlock = 4 << 20;
  mallopt(M_MMAP_THRESHOLD, kLargeBlock);
  // Fixing the mapping bound fixes the heap's trim bound too, at 128 KiB,
  // which would hand the per-measure buffers' pages back and forth every
  // measure; twice the bound is where the allocator's own rule puts it.
  mallopt(M_TRIM_THRESHOLD, 2 * kLargeBlock);
}

}  // namespace quorvane
