#include <signal.h>

#include <atomic>
#include <cstdio>
#include <limits>

#include "command.h"
#include "song_session.h"
#include "station/broadcast.h"
#include "stream_options.h"

namespace quorvane::tool {

namespace {

constexpr const char* kCommand = "stream";

std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void requestStop(int) {
  stopRequested.store(true, std::memory_order_release);
}

// SIGINT and SIGTERM end the stream cleanly. Without SA_RESTART they also cut
// short the station's sleep.
void catchStopSignals() {
  struct sigaction action {};
  action.sa_handler = requestStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // A vanished server must not end the process through a write to its socket.
  signal(SIGPIPE, SIG_IGN);
}

// The source password, or nothing after saying why there is none.
std::optional<std::string> sourcePassword(const StreamOptions& options) {
  std::string error;
  std::string warning;
  const std::optional<std::string> password =
      readSourcePassword(options.passwordFile, error, warning);
  if (!password) std::fprintf(stderr, "quorvane-tool %s: %s\n", kCommand, error.c_str());
  if (!warning.empty())
    std::fprintf(stderr, "quorvane-tool %s: warning: %s\n", kCommand, warning.c_str());
  return password;
}

// The song without end, as `render` would play it from `start`.
SongOptions endlessSong(const StreamOptions& options, int32_t start) {
  SongOptions song;
  song.dataDirectory = options.dataDirectory;
  song.start = start;
  song.measures = std::numeric_limits<uint32_t>::max();
  song.edition = options.edition;
  song.clean = options.clean;
  song.keepsTime = true;
  return song;
}

// What the window shows as the measure just prepared begins.
radio::MeasureLabel labelOf(const MeasureTrace& trace, const Engine& engine) {
  radio::MeasureLabel label;
  label.measure = trace.measure;
  label.piPlace = engine.seeds().shown().piPos;
  std::snprintf(label.digits, sizeof label.digits, "%.15s", engine.seeds().shown().shownDigits);
  return label;
}

}  // namespace

// Renders the song in real time and sends it to one or more Icecast mounts.
int streamCommand(Arguments args) {
  const std::optional<StreamOptions> options = parseStreamOptions(args);
  if (!options) return 2;
  const std::optional<std::string> password = sourcePassword(*options);
  if (!password) return 2;
  catchStopSignals();

  radio::Broadcast broadcast(options->mounts, *password, options->clean, stopRequested);
  if (!broadcast.greetServers()) return 1;
  std::optional<int32_t> start = options->privateStart;
  if (start) {
    broadcast.startPrivately(*start);
  } else {
    start = broadcast.followLiveClock();
    if (!start) return 1;
  }

  const SongOptions song = endlessSong(*options, *start);
  SongSession session(song, kCommand);
  if (!session.start()) return 1;
  const bool onTheAir = broadcast.run([&](radio::RingFeed& feed) {
    session.play(
        [&](const uint8_t* bytes, size_t size) { return feed.sound(bytes, size); },
        [&](const MeasureTrace& trace) { feed.measure(labelOf(trace, session.engine())); });
  });
  if (!onTheAir) return 1;
  std::fprintf(stderr, "quorvane-tool %s: stopped\n", kCommand);
  return 0;
}

}  // namespace quorvane::tool
