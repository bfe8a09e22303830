#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "clock/live_clock.h"
#include "station/block_ring.h"
#include "station/encoder.h"
#include "station/icecast_sender.h"

namespace quorvane::radio {

// The shell between the song and Icecast: it holds the rendered sound to the
// wall clock, encodes it and sends it, titles every measure, and rides out a
// lost server.
//
// The song is rendered on another thread as `render` does it, from its
// first measure on, up to a full ring ahead of what is sent; the station maps
// every frame to the moment it is due and sends each piece kAhead before
// that moment, never later. A piece found behind the clock is reported and
// skipped, so that every station stays on the same second.
class Station {
 public:
  // Sent this long before it is due: the listeners' margin. The ring's
  // lead on top of it absorbs the measures whose preparation takes longest.
  static constexpr std::chrono::milliseconds kAhead{3000};
  // The grid the stream is sent on, in frames of the song: an MP3 frame.
  static constexpr int64_t kSliceFrames = 1152;
  // How long the sound after a skip fades in: 10 ms.
  static constexpr int64_t kSkipFadeFrames = 441;
  // How long one attempt to reach the server may take.
  static constexpr int kConnectTimeoutMilliseconds = 2000;

  // `mountName` names the mount in the log; `fadeSkips` fades the sound in
  // after a skip (the clean sound; the exact one stays as rendered).
  Station(IcecastSender& sender, const EncoderSettings& encoder, std::string mountName,
          bool fadeSkips, const std::atomic<bool>& stopRequested);

  // The live song: the first frame rendered is the start of `firstMeasure`,
  // due when the clock says so; frames that are already past are rendered
  // and dropped, so the station joins at the live frame.
  void followLiveClock(int64_t firstMeasure);
  // A private station: `firstMeasure` starts when the first sound is ready.
  void startPrivately(int64_t firstMeasure);

  // Sends what the ring brings until a stop is requested, the server
  // refuses a first login, or the ring is closed; then ends the stream.
  void run(BlockRing& ring);

  // For the caller's first contact with the server: a refusal before any
  // connection succeeded (a wrong password or mount, or a name that does
  // not resolve) is a mistake to tell, not an outage.
  bool everConnected() const { return everConnected_; }
  bool refused() const { return refused_; }

 private:
  // False when the station is to stop.
  bool process(const SoundBlock& block);
  // Sends frames [from, to) of the block, which starts at `chunkStart`.
  // False when the station is to stop.
  bool sendSlice(const SoundBlock& block, int64_t chunkStart, int64_t from, int64_t to);
  // The first frame after `frame` on the grid of kSliceFrames.
  int64_t nextOnGrid(int64_t frame) const;
  void finish();
  WallClock::time_point dueTime(int64_t frame) const { return frameTime(origin_, frame); }
  int64_t measureOfFrame(int64_t frame) const;
  std::string titleOf(int64_t measure) const;
  // Sleeps until `until`, meanwhile reconnecting.
  // False when a stop was requested.
  bool waitUntil(WallClock::time_point until);
  void tryToConnect(WallClock::time_point now);
  void lose(const std::string& why);
  void sendPages();

  IcecastSender& sender_;
  EncoderSettings encoderSettings_;
  std::string mountName_;
  bool fadeSkips_;
  const std::atomic<bool>& stopRequested_;
  std::unique_ptr<Encoder> encoder_;
  std::string pages_;

  int64_t firstMeasure_ = 1;
  bool live_ = true;
  bool anchored_ = false;         // origin_ is set
  WallClock::time_point origin_;  // when the first rendered frame is due
  int64_t rendered_ = 0;          // frames handed over so far
  bool joined_ = false;           // false: drop what is past, silently
  int64_t joinFrame_ = 0;         // where the last connection joins
  int64_t skipped_ = 0;           // frames skipped, not told yet
  int64_t fadeFrom_ = -1;         // the frame the last skip went to
  std::vector<int16_t> faded_;    // a slice faded in after a skip
  bool announced_ = false;        // the join has been told
  bool titled_ = false;           // the measure being sent has its title

  std::map<uint32_t, MeasureLabel> labels_;

  bool everConnected_ = false;
  bool refused_ = false;     // the last attempt met a lasting refusal
  std::string lastFailure_;  // told once until it changes
  WallClock::time_point nextAttempt_;
  std::chrono::milliseconds backoff_{0};
  WallClock::time_point lostAt_;
};

}  // namespace quorvane::radio
