#pragma once

namespace quorvane {

// Has every block of four MiB or more mapped on its own, so that it goes back
// to the system the moment it is freed. The sample files (8 MB each, the drum
// kit 20 MB) come and go every section; left to the allocator's own
// judgement such blocks soon move into the shared heap, where a small
// allocation beside a freed one keeps its pages resident, and the peak memory
// of a long run would then depend on where the blocks happened to fall.
// Blocks below the bound, the per-measure buffers among them, are reused
// from the heap as before. The price: a loaded sample's pages are new to the
// process each time, some 2 ms of the system's time per file.
// Call once, at the start of main, before any thread starts.
void returnLargeBlocksWhenFreed();

}  // namespace quorvane
