#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "command.h"
#include "song_session.h"

namespace quorvane::tool {

namespace {

constexpr const char* kCommand = "trace";

void printTrace(std::FILE* out, const MeasureTrace& trace) {
  std::fprintf(out, "{\"measure\":%u,\"seed\":", trace.measure);
  if (trace.seeded) {
    std::fprintf(out, "%u", trace.seed);
  } else {
    std::fputs("null", out);
  }
  std::fprintf(out, ",\"draws\":%llu,\"intRand1\":%d,\"intRand2\":%d,\"variation\":",
               static_cast<unsigned long long>(trace.draws), trace.intRand1, trace.intRand2);
  if (trace.variation >= 0) {
    std::fprintf(out, "%d", trace.variation);
  } else {
    std::fputs("null", out);
  }
  std::fputs(",\"slots\":[", out);
  for (size_t i = 0; i < trace.slots.size(); ++i) {
    std::fprintf(out, i == 0 ? "%d" : ",%d", trace.slots[i]);
  }
  std::fprintf(out, "],\"primary\":%d,\"secondary\":%d,\"wraps\":%u,\"clips\":%u}\n", trace.primary,
               trace.secondary, trace.wraps, trace.clips);
}

}  // namespace

// One JSON line per measure prepared while the measures asked play, the
// silent replay before them included.
int traceCommand(Arguments args) {
  const std::optional<SongOptions> options =
      parseSongOptions(args, kCommand, OutputOption::kNotAccepted);
  if (!options) return 2;
  // The JSON lines keep standard output to themselves: whatever else the
  // program would print there goes to standard error instead.
  std::fflush(stdout);
  const int jsonFd = dup(STDOUT_FILENO);
  std::FILE* json = jsonFd < 0 ? nullptr : fdopen(jsonFd, "w");
  if (json == nullptr || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
    std::fprintf(stderr, "quorvane-tool %s: cannot set up the output\n", kCommand);
    return 1;
  }
  SongSession session(*options, kCommand);
  if (!session.start()) return 1;
  const OfflinePlayback playback =
      session.play({}, [json](const MeasureTrace& trace) { printTrace(json, trace); });
  if (!playback.started) {
    std::fprintf(stderr,
                 "quorvane-tool %s: the song never starts at this position: both position files "
                 "at 0 wait for a seek key\n",
                 kCommand);
  }
  const bool failed = std::ferror(json) != 0;
  const int reason = errno;
  if (std::fclose(json) != 0 || failed) {
    std::fprintf(stderr, "quorvane-tool %s: cannot write standard output: %s\n", kCommand,
                 std::strerror(failed ? reason : errno));
    return 1;
  }
  return session.samplesNotLoaded() > 0 ? kStatusSampleNotLoaded : 0;
}

}  // namespace quorvane::tool
