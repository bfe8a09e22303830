#include <cstdio>

#include "command.h"
#include "score/audio_format.h"

namespace quorvane::tool {

// The sound's format and the measure's length, one "name value" line each,
// for scripts that read or cut what render and the stations make.
int formatCommand(Arguments args) {
  if (!args.empty()) {
    std::fprintf(stderr, "quorvane-tool format: takes no arguments\n");
    return 2;
  }
  std::printf(
      "rate %d\nchannels %d\nbytes_per_frame %u\nbytes_per_second %u\nframes_per_measure %u\n"
      "bytes_per_measure %u\n",
      kSampleRate, kChannels, kBytesPerFrame, kBytesPerSecond, kFramesPerMeasure, kMeasureBytes);
  return 0;
}

}  // namespace quorvane::tool
