#include <cstdio>

#include "clock/live_clock.h"
#include "command.h"
#include "score/audio_format.h"

namespace quorvane::tool {

// The live measure and how far into it the clock is.
int nowCommand(Arguments args) {
  if (!args.empty()) {
    std::fprintf(stderr, "quorvane-tool now: takes no arguments\n");
    return 2;
  }
  const radio::SongPlace place = radio::livePlace(radio::WallClock::now());
  std::printf("measure %lld at %.3f s\n", static_cast<long long>(place.measure),
              static_cast<double>(place.frame) / kSampleRate);
  return 0;
}

}  // namespace quorvane::tool
