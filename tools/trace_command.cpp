#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "command.h"
#include "offline/render_pieces.h"
#include "piece_count.h"
#include "song_session.h"

namespace quorvane::tool {

namespace {

constexpr const char* kCommand = "trace";

std::string traceLine(const MeasureTrace& trace) {
  std::string line;
  auto add = [&line](const char* format, auto... values) {
    char part[128];
    std::snprintf(part, sizeof part, format, values...);
    line += part;
  };
  add("{\"measure\":%u,\"seed\":", trace.measure);
  if (trace.seeded) {
    add("%u", trace.seed);
  } else {
    line += "null";
  }
  add(",\"draws\":%llu,\"intRand1\":%d,\"intRand2\":%d,\"variation\":",
      static_cast<unsigned long long>(trace.draws), trace.intRand1, trace.intRand2);
  if (trace.variation >= 0) {
    add("%d", trace.variation);
  } else {
    line += "null";
  }
  line += ",\"slots\":[";
  for (size_t i = 0; i < trace.slots.size(); ++i) add(i == 0 ? "%d" : ",%d", trace.slots[i]);
  add("],\"primary\":%d,\"secondary\":%d,\"wraps\":%u,\"clips\":%u}\n", trace.primary,
      trace.secondary, trace.wraps, trace.clips);
  return line;
}

// Measures of a trace in pieces held in memory per piece at a time: the
// trace goes out a window of pieces after another, so no length of trace
// needs its text whole.
constexpr uint32_t kWindowPerPiece = 2048;

// What one piece of a trace in pieces made, for the thread that joins them.
struct TracePiece {
  std::string lines;
  bool drumKitLoaded = false;
  bool started = false;
  int samplesNotLoaded = 0;
};

// Plays one piece and keeps its lines from the first measure it keeps on,
// or every line, the silent replay's included, when it is the trace's
// start. Its own thread; shares with the other pieces only the shelf.
void tracePiece(SongOptions options, const RenderPiece& piece, bool traceStart,
                const std::shared_ptr<SampleShelf>& shelf, TracePiece& out) {
  const uint32_t firstKept = static_cast<uint32_t>(piece.start) + piece.warmUp;
  options.start = piece.start;
  options.measures = piece.measures;
  SongSession session(options, kCommand, shelf);
  if (!session.start()) return;
  out.drumKitLoaded = true;
  // The replay comes before the piece's start, so the measure first kept
  // appears once, after the warm-up.
  bool keeping = traceStart;
  const OfflinePlayback playback = session.play({}, [&](const MeasureTrace& trace) {
    keeping = keeping || trace.measure == firstKept;
    if (keeping) out.lines += traceLine(trace);
  });
  out.started = playback.started;
  out.samplesNotLoaded = session.samplesNotLoaded();
}

unsigned jobsOf(const SongOptions& options) {
  return options.jobs != 0 ? options.jobs : defaultJobs(options);
}

// Whether to cut the trace: more than one piece wanted, and enough measures.
bool inPieces(const SongOptions& options) {
  return jobsOf(options) > 1 && options.measures >= 2 * kShortestPiece;
}

// The trace in windows of pieces played side by side, written in order;
// how many samples could not be loaded, or nothing after the session said
// why the song could not start.
std::optional<int> traceInPieces(const SongOptions& options, std::FILE* json, bool& started) {
  const unsigned jobs = jobsOf(options);
  const uint32_t warmUp = pieceWarmUp(*options.edition, false);
  const uint64_t window = uint64_t{jobs} * kWindowPerPiece;
  const auto shelf = std::make_shared<SampleShelf>();
  int samplesNotLoaded = 0;
  for (uint64_t done = 0; done < options.measures; done += window) {
    const auto first = static_cast<int32_t>(static_cast<uint32_t>(options.start) + done);
    const auto count = static_cast<uint32_t>(std::min<uint64_t>(window, options.measures - done));
    const std::vector<RenderPiece> pieces = renderPieces(first, count, warmUp, jobs, done > 0);
    std::vector<TracePiece> results(pieces.size());
    std::vector<std::thread> threads;
    for (size_t k = 0; k < pieces.size(); ++k) {
      threads.emplace_back(tracePiece, options, std::cref(pieces[k]), done == 0 && k == 0,
                           std::cref(shelf), std::ref(results[k]));
    }
    for (std::thread& thread : threads) thread.join();
    for (const TracePiece& result : results) {
      if (!result.drumKitLoaded) return std::nullopt;
      samplesNotLoaded += result.samplesNotLoaded;
    }
    if (done == 0) started = results.front().started;
    if (!started) break;
    for (const TracePiece& result : results) std::fputs(result.lines.c_str(), json);
  }
  return samplesNotLoaded;
}

}  // namespace

// One JSON line per measure prepared while the measures asked play, the
// silent replay before them included. A long trace is played in pieces side
// by side, each started early enough to join the continuous song, and its
// lines are the continuous trace's, byte for byte.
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
  bool started = false;
  int samplesNotLoaded = 0;
  if (inPieces(*options)) {
    const std::optional<int> notLoaded = traceInPieces(*options, json, started);
    if (!notLoaded) return 1;
    samplesNotLoaded = *notLoaded;
  } else {
    SongSession session(*options, kCommand);
    if (!session.start()) return 1;
    const OfflinePlayback playback = session.play(
        {}, [json](const MeasureTrace& trace) { std::fputs(traceLine(trace).c_str(), json); });
    started = playback.started;
    samplesNotLoaded = session.samplesNotLoaded();
  }
  if (!started) {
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
  return samplesNotLoaded > 0 ? kStatusSampleNotLoaded : 0;
}

}  // namespace quorvane::tool
