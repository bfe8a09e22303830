#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "clock/live_clock.h"
#include "command.h"
#include "score/audio_format.h"
#include "song_session.h"
#include "station/block_ring.h"
#include "station/icecast_sender.h"
#include "station/station.h"
#include "stream_options.h"

namespace quorvane::tool {

namespace {

using radio::BlockRing;
using radio::IcecastSender;
using radio::IcecastTarget;
using radio::MeasureLabel;
using radio::SoundBlock;
using radio::Station;
using radio::WallClock;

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

// The song starts as the program does at a stored position, this many
// measures before the one that is live once the start-up is done. The first
// measures after any start still fade their loops in (up to seven in the
// first edition); from then on a station sends exactly what every other
// station sends, whenever each was started. The measures before the live
// one are rendered much faster than real time and dropped.
constexpr int64_t kSettleMeasures = 16;
constexpr std::chrono::seconds kStartUpAllowance{4};

void refusedMessage(const IcecastSender& sender) {
  std::fprintf(stderr, "quorvane-tool %s: %s\n", kCommand, sender.error().c_str());
}

// Blocks SIGINT and SIGTERM in the threads started while it lives.
class SignalsHeldBack {
 public:
  SignalsHeldBack() {
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, &previous_);
  }
  ~SignalsHeldBack() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsHeldBack(const SignalsHeldBack&) = delete;
  SignalsHeldBack& operator=(const SignalsHeldBack&) = delete;

 private:
  sigset_t previous_;
};

// The render thread: the song as `render` makes it, one block per device
// request, a copy in each station's ring. A measure is prepared right after
// the request in which it starts, so each block waits for the next request
// before it goes, to take that measure's label along.
void renderInto(SongSession& session, const std::vector<std::unique_ptr<BlockRing>>& rings) {
  const Engine& engine = session.engine();
  std::vector<SoundBlock*> filled;  // one per ring, or none before the first
  MeasureLabel label;
  bool labelPending = false;
  auto publish = [&] {
    for (const auto& ring : rings) ring->publish();
    filled.clear();
  };
  session.play(
      [&](const uint8_t* bytes, size_t size) {
        if (!filled.empty()) publish();
        for (const auto& ring : rings) {
          SoundBlock* slot = ring->slotToFill();
          if (slot == nullptr) {
            // Those taken already go, so that no ring is left half filled.
            for (size_t i = 0; i < filled.size(); ++i) rings[i]->publish();
            filled.clear();
            return false;
          }
          slot->frames = static_cast<uint32_t>(
              std::min<size_t>(size / kBytesPerFrame, SoundBlock::kCapacityFrames));
          std::memcpy(slot->samples, bytes, slot->frames * kBytesPerFrame);
          // The first measure is prepared before any sound.
          slot->labelled = labelPending;
          slot->label = label;
          filled.push_back(slot);
        }
        labelPending = false;
        return true;
      },
      [&](const MeasureTrace& trace) {
        label.measure = trace.measure;
        label.piPlace = engine.seeds().shown().piPos;
        std::snprintf(label.digits, sizeof label.digits, "%.15s",
                      engine.seeds().shown().shownDigits);
        for (SoundBlock* slot : filled) {
          slot->labelled = true;
          slot->label = label;
        }
        if (filled.empty()) labelPending = true;
      });
  if (!filled.empty()) publish();
  for (const auto& ring : rings) ring->close();
}

}  // namespace

// Renders the song in real time and sends it to an Icecast mount.
int streamCommand(Arguments args) {
  const std::optional<StreamOptions> options = parseStreamOptions(args);
  if (!options) return 2;
  std::string error;
  std::string warning;
  const std::optional<std::string> password =
      readSourcePassword(options->passwordFile, error, warning);
  if (!password) {
    std::fprintf(stderr, "quorvane-tool %s: %s\n", kCommand, error.c_str());
    return 2;
  }
  if (!warning.empty())
    std::fprintf(stderr, "quorvane-tool %s: warning: %s\n", kCommand, warning.c_str());
  catchStopSignals();

  std::vector<MountOptions> mounts{{options->target, options->encoder}};
  mounts.insert(mounts.end(), options->moreMounts.begin(), options->moreMounts.end());
  std::vector<std::unique_ptr<IcecastSender>> senders;
  for (const MountOptions& mount : mounts) {
    senders.push_back(
        std::make_unique<IcecastSender>(mount.target, *password, mount.encoder.codec));
    IcecastSender& sender = *senders.back();
    // A wrong password or mount is told at once rather than after the
    // preparation; the station itself connects when its first sound is ready.
    const IcecastSender::Outcome first =
        sender.connect(2000, [] { return stopRequested.load(std::memory_order_acquire); });
    if (first == IcecastSender::Outcome::refused || first == IcecastSender::Outcome::unknownHost) {
      refusedMessage(sender);
      return 1;
    }
    if (first == IcecastSender::Outcome::unreachable) {
      std::fprintf(stderr,
                   "quorvane-tool %s: cannot reach the server yet: %s; the station keeps "
                   "trying\n",
                   kCommand, sender.error().c_str());
    }
    sender.disconnect();
  }

  SongOptions song;
  song.dataDirectory = options->dataDirectory;
  song.measures = std::numeric_limits<uint32_t>::max();
  song.edition = options->edition;
  song.clean = options->clean;
  std::vector<std::unique_ptr<Station>> stations;
  for (size_t i = 0; i < mounts.size(); ++i) {
    stations.push_back(std::make_unique<Station>(*senders[i], mounts[i].encoder, stopRequested));
  }
  if (options->privateStart) {
    song.start = *options->privateStart;
    for (const auto& station : stations) station->startPrivately(song.start);
  } else {
    const int64_t start =
        radio::livePlace(WallClock::now() + kStartUpAllowance).measure - kSettleMeasures;
    if (start < 1 || start > std::numeric_limits<int32_t>::max()) {
      std::fprintf(stderr, "quorvane-tool %s: the clock is outside the live song (measure %lld)\n",
                   kCommand, static_cast<long long>(start + kSettleMeasures));
      return 1;
    }
    song.start = static_cast<int32_t>(start);
    for (const auto& station : stations) station->followLiveClock(start);
  }

  SongSession session(song, kCommand);
  if (!session.start()) return 1;
  std::vector<std::unique_ptr<BlockRing>> rings;
  for (size_t i = 0; i < stations.size(); ++i) rings.push_back(std::make_unique<BlockRing>());
  std::thread renderer;
  std::vector<std::thread> moreStations;
  {
    // The stop signals are taken by this thread, whose sleeps they cut short;
    // the other stations see the stop within a block.
    SignalsHeldBack heldBack;
    renderer = std::thread(renderInto, std::ref(session), std::cref(rings));
    for (size_t i = 1; i < stations.size(); ++i) {
      moreStations.emplace_back([&, i] {
        stations[i]->run(*rings[i]);
        rings[i]->close();
      });
    }
  }
  stations[0]->run(*rings[0]);
  rings[0]->close();
  // One station ending ends them all: the render stops at its closed ring.
  renderer.join();
  for (size_t i = 1; i < rings.size(); ++i) rings[i]->close();
  for (std::thread& station : moreStations) station.join();
  int status = 0;
  for (size_t i = 0; i < stations.size(); ++i) {
    if (stations[i]->refused() && !stations[i]->everConnected()) {
      refusedMessage(*senders[i]);
      status = 1;
    }
  }
  if (status != 0) return status;
  std::fprintf(stderr, "quorvane-tool %s: stopped\n", kCommand);
  return 0;
}

}  // namespace quorvane::tool
