#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "station/block_ring.h"
#include "station/encoder.h"
#include "station/icecast_sender.h"
#include "station/icecast_target.h"
#include "station/station.h"

namespace quorvane::radio {

// One mount a broadcast feeds, and how its sound is encoded.
struct Mount {
  IcecastTarget target;
  EncoderSettings encoder;
};

// The render thread's end of the rings: the song as `render` makes it, one
// block per device request, a copy in each ring. A measure is prepared right
// after the request in which it starts, so each block waits for the next
// request before it goes, to take that measure's label along.
// Render thread.
class RingFeed {
 public:
  explicit RingFeed(std::span<const std::unique_ptr<BlockRing>> rings) : rings_(rings) {}

  // One device request's sound. False once a ring is closed: the song stops.
  bool sound(const uint8_t* bytes, size_t size);
  // The measure just prepared; it starts in the last request's block (the
  // first one is prepared before any sound, and goes with the first block).
  void measure(const MeasureLabel& label);
  // Hands on the block still waiting and closes the rings: the song ended.
  void finish();

 private:
  void publish();

  std::span<const std::unique_ptr<BlockRing>> rings_;
  std::vector<SoundBlock*> filled_;  // one per ring, or none before the first
  MeasureLabel label_;
  bool labelPending_ = false;
};

// Every mount fed from one render: a station per mount, each with its ring,
// and the render thread that fills the rings. One station ending ends them
// all. The first station runs on the caller's thread, which alone takes
// SIGINT and SIGTERM, so that they cut its sleeps short; the others see the
// stop within a block.
// Main thread.
class Broadcast {
 public:
  // Plays the song into the feed until the song ends or the feed refuses.
  // Render thread.
  using Render = std::function<void(RingFeed& feed)>;

  // All mounts on one password; none of them reached yet. `cleanSound`:
  // the song is the clean sound, which a skip may fade.
  Broadcast(const std::vector<Mount>& mounts, const std::string& password, bool cleanSound,
            const std::atomic<bool>& stopRequested);

  // Reaches every server once, so that a wrong password or mount is told at
  // once rather than after the song's preparation; a server not reachable
  // yet is told and tried again later. False, after saying why, when one
  // refused.
  bool greetServers();

  // The live song: the measure the song is to start at, some measures before
  // the live one, so that the first sound sent is what every station sends.
  // Nothing, after saying why, when the clock is outside the song.
  std::optional<int32_t> followLiveClock();
  // A private broadcast: `firstMeasure` starts when the first sound is ready.
  void startPrivately(int32_t firstMeasure);

  // Renders and sends until a stop is requested, a server refuses a first
  // login or the song ends. False, after saying why, when a server refused
  // before its station was ever on the air.
  bool run(const Render& render);

 private:
  std::vector<std::unique_ptr<IcecastSender>> senders_;
  std::vector<std::unique_ptr<Station>> stations_;
  std::vector<std::unique_ptr<BlockRing>> rings_;
  const std::atomic<bool>& stopRequested_;
};

}  // namespace quorvane::radio
