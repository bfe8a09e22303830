#include "piece_count.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "pidigits/digit_handoff.h"

namespace quorvane::tool {

namespace {

// Each piece holds what it writes (its layers, its play buffer) and the
// samples no other piece holds at the time: some 40 MB, 60 MB while it has
// the next section's samples loaded ahead. No more pieces by default than
// the free memory holds, so that a render never swaps, and no more than the
// processors this process may use. Beyond kDigitsLead the digits outweigh
// the mixing and each piece's runs keep two processors busy: one piece for
// every two then.
constexpr uint64_t kPieceBytes = uint64_t{64} << 20;
constexpr uint32_t kDigitsLead = 1000000;
// Before it keeps anything a piece replays up to 63 measures silently and
// plays its warm-up, digits and all: by default it keeps three times that,
// or the start-ups cost more than the pieces save (an hour on many
// processors is fastest in four pieces).
constexpr uint32_t kDefaultShortestPiece = 192;

uint64_t piecesTheMemoryHolds() {
  const long pages = ::sysconf(_SC_AVPHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return 1;
  return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize) / kPieceBytes;
}

}  // namespace

unsigned defaultJobs(const SongOptions& options) {
  cpu_set_t usable;
  CPU_ZERO(&usable);
  unsigned processors = sched_getaffinity(0, sizeof usable, &usable) == 0
                            ? static_cast<unsigned>(CPU_COUNT(&usable))
                            : 1;
  if ((static_cast<uint32_t>(options.start) & kPiPositionMask) > kDigitsLead) processors /= 2;
  const uint64_t most =
      std::min<uint64_t>(piecesTheMemoryHolds(), options.measures / kDefaultShortestPiece);
  return static_cast<unsigned>(std::clamp<uint64_t>(processors, 1, std::max<uint64_t>(most, 1)));
}

}  // namespace quorvane::tool
