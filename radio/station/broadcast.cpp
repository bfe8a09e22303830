#include "station/broadcast.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <limits>
#include <thread>

#include "clock/live_clock.h"
#include "score/audio_format.h"

namespace quorvane::radio {

namespace {

// The song starts as the program does at a stored position, this many
// measures before the one that is live once the start-up is done. The first
// measures after any start still fade their loops in (up to seven in the
// first edition); from then on a station sends exactly what every other
// station sends, whenever each was started. The measures before the live
// one are rendered much faster than real time and dropped.
constexpr int64_t kSettleMeasures = 16;
constexpr std::chrono::seconds kStartUpAllowance{4};

void refusedMessage(const IcecastSender& sender) {
  std::fprintf(stderr, "quorvane-tool stream: %s\n", sender.error().c_str());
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

// The render's bytes are copied into the block's samples as they are.
static_assert(sizeof(SoundBlock::samples) == SoundBlock::kCapacityFrames * kBytesPerFrame);

}  // namespace

void RingFeed::publish() {
  for (const auto& ring : rings_) ring->publish();
  filled_.clear();
}

bool RingFeed::sound(const uint8_t* bytes, size_t size) {
  if (!filled_.empty()) publish();
  for (const auto& ring : rings_) {
    SoundBlock* slot = ring->slotToFill();
    if (slot == nullptr) {
      // Those taken already go, so that no ring is left half filled.
      for (size_t i = 0; i < filled_.size(); ++i) rings_[i]->publish();
      filled_.clear();
      return false;
    }
    slot->frames =
        static_cast<uint32_t>(std::min<size_t>(size / kBytesPerFrame, SoundBlock::kCapacityFrames));
    std::memcpy(slot->samples, bytes, slot->frames * kBytesPerFrame);
    slot->labelled = labelPending_;
    slot->label = label_;
    filled_.push_back(slot);
  }
  labelPending_ = false;
  return true;
}

void RingFeed::measure(const MeasureLabel& label) {
  label_ = label;
  for (SoundBlock* slot : filled_) {
    slot->labelled = true;
    slot->label = label;
  }
  if (filled_.empty()) labelPending_ = true;
}

void RingFeed::finish() {
  if (!filled_.empty()) publish();
  for (const auto& ring : rings_) ring->close();
}

Broadcast::Broadcast(const std::vector<Mount>& mounts, const std::string& password, bool cleanSound,
                     const std::atomic<bool>& stopRequested)
    : stopRequested_(stopRequested) {
  for (const Mount& mount : mounts) {
    senders_.push_back(
        std::make_unique<IcecastSender>(mount.target, password, mount.encoder.codec));
    stations_.push_back(std::make_unique<Station>(*senders_.back(), mount.encoder,
                                                  mount.target.mount, cleanSound, stopRequested));
    rings_.push_back(std::make_unique<BlockRing>());
  }
}

bool Broadcast::greetServers() {
  for (const auto& sender : senders_) {
    const IcecastSender::Outcome first =
        sender->connect(Station::kConnectTimeoutMilliseconds,
                        [this] { return stopRequested_.load(std::memory_order_acquire); });
    if (first == IcecastSender::Outcome::refused || first == IcecastSender::Outcome::unknownHost) {
      refusedMessage(*sender);
      return false;
    }
    if (first == IcecastSender::Outcome::unreachable) {
      std::fprintf(stderr,
                   "quorvane-tool stream: cannot reach the server yet: %s; the station keeps "
                   "trying\n",
                   sender->error().c_str());
    }
    // The station itself connects when its first sound is ready.
    sender->disconnect();
  }
  return true;
}

std::optional<int32_t> Broadcast::followLiveClock() {
  const int64_t start = livePlace(WallClock::now() + kStartUpAllowance).measure - kSettleMeasures;
  if (start < 1 || start > std::numeric_limits<int32_t>::max()) {
    std::fprintf(stderr,
                 "quorvane-tool stream: the clock is outside the live song (measure %lld)\n",
                 static_cast<long long>(start + kSettleMeasures));
    return std::nullopt;
  }
  for (const auto& station : stations_) station->followLiveClock(start);
  return static_cast<int32_t>(start);
}

void Broadcast::startPrivately(int32_t firstMeasure) {
  for (const auto& station : stations_) station->startPrivately(firstMeasure);
}

bool Broadcast::run(const Render& render) {
  std::thread renderer;
  std::vector<std::thread> moreStations;
  {
    SignalsHeldBack heldBack;
    renderer = std::thread([&] {
      RingFeed feed(rings_);
      render(feed);
      feed.finish();
    });
    for (size_t i = 1; i < stations_.size(); ++i) {
      moreStations.emplace_back([this, i] {
        stations_[i]->run(*rings_[i]);
        rings_[i]->close();
      });
    }
  }
  stations_[0]->run(*rings_[0]);
  rings_[0]->close();
  // The render stops at the closed ring, and closing the others stops theirs.
  renderer.join();
  for (const auto& ring : rings_) ring->close();
  for (std::thread& station : moreStations) station.join();
  bool onTheAir = true;
  for (size_t i = 0; i < stations_.size(); ++i) {
    if (stations_[i]->refused() && !stations_[i]->everConnected()) {
      refusedMessage(*senders_[i]);
      onTheAir = false;
    }
  }
  return onTheAir;
}

}  // namespace quorvane::radio
