#include "station/station.h"

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "score/audio_format.h"
#include "score/clock_text.h"

namespace quorvane::radio {

namespace {

using std::chrono::duration_cast;
using std::chrono::milliseconds;

constexpr milliseconds kFirstBackoff{250};
constexpr milliseconds kLongestBackoff{4000};

long long millisecondsBetween(WallClock::time_point from, WallClock::time_point to) {
  return static_cast<long long>(duration_cast<milliseconds>(to - from).count());
}

// Sleeps until `until` on the real-time clock, so that a clock set by NTP
// moves the station with it; a signal ends the sleep early.
void sleepUntil(WallClock::time_point until) {
  const auto sinceEpoch = until.time_since_epoch();
  const auto whole = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch);
  timespec deadline{};
  deadline.tv_sec = static_cast<time_t>(whole.count());
  deadline.tv_nsec = static_cast<long>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch - whole).count());
  clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &deadline, nullptr);
}

std::string trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace

Station::Station(IcecastSender& sender, const EncoderSettings& encoder,
                 const std::atomic<bool>& stopRequested)
    : sender_(sender), encoderSettings_(encoder), stopRequested_(stopRequested) {}

void Station::followLiveClock(int64_t firstMeasure) {
  firstMeasure_ = firstMeasure;
  live_ = true;
  origin_ = measureStart(firstMeasure);
  anchored_ = true;
}

void Station::startPrivately(int64_t firstMeasure) {
  firstMeasure_ = firstMeasure;
  live_ = false;
  anchored_ = false;
}

int64_t Station::measureOfFrame(int64_t frame) const {
  return firstMeasure_ + frame / kFramesPerMeasure;
}

void Station::run(BlockRing& ring) {
  while (const SoundBlock* block = ring.next()) {
    const bool goOn = process(*block);
    ring.release();
    if (!goOn) break;
  }
  finish();
}

bool Station::process(const SoundBlock& block) {
  if (stopRequested_.load(std::memory_order_acquire)) return false;
  if (refused_ && !everConnected_) return false;
  if (block.labelled) {
    labels_[block.label.measure] = block.label;
    // Only the measures still to be heard are kept.
    while (labels_.size() > 4) labels_.erase(labels_.begin());
  }
  const int64_t frames = block.frames;
  const int64_t chunkStart = rendered_;
  const int64_t chunkEnd = chunkStart + frames;
  rendered_ = chunkEnd;
  const WallClock::time_point now = WallClock::now();
  if (!anchored_) {
    // A private station's first frame is due as soon as it can be sent ahead.
    origin_ = now + kAhead;
    anchored_ = true;
  }

  // What is already past is never sent: a station behind the clock would
  // play another measure than its neighbours. On joining, the station starts
  // where its schedule stands, kAhead past the clock.
  const int64_t liveFrame = framesBetween(origin_, now);
  const int64_t firstToSend = joined_ ? liveFrame : framesBetween(origin_, now + kAhead);
  // Pieces made while the server is away are dropped unsent, not late.
  if (joined_ && sender_.connected() && liveFrame > chunkStart && !late_) {
    std::fprintf(stderr,
                 "quorvane-tool stream: late: measure %lld at %.2f s was ready %lld ms after its "
                 "time; skipping to the clock\n",
                 static_cast<long long>(measureOfFrame(chunkStart)),
                 static_cast<double>(chunkStart % kFramesPerMeasure) / kSampleRate,
                 millisecondsBetween(dueTime(chunkStart), now));
  }
  late_ = joined_ && liveFrame > chunkStart;
  if (firstToSend >= chunkEnd) return true;
  int64_t from = std::max(chunkStart, firstToSend);
  if (!joined_) {
    joined_ = true;
    titled_ = false;
    if (!announced_) {
      announced_ = true;
      std::fprintf(stderr,
                   "quorvane-tool stream: the song started at measure %lld; %s measure %lld at "
                   "%.3f s\n",
                   static_cast<long long>(firstMeasure_),
                   live_ ? "joined the live song at" : "sending from",
                   static_cast<long long>(measureOfFrame(from)),
                   static_cast<double>(from % kFramesPerMeasure) / kSampleRate);
    }
  }

  if (!waitUntil(dueTime(chunkEnd) - kAhead)) return false;
  if (!sender_.connected()) return true;
  // Each measure is titled with what the window shows as its first frame
  // goes out; the sound itself runs on unbroken.
  while (from < chunkEnd) {
    const int64_t nextMeasure = (from / kFramesPerMeasure + 1) * kFramesPerMeasure;
    const int64_t to = std::min(chunkEnd, nextMeasure);
    if (!titled_ || from % kFramesPerMeasure == 0) {
      sendPages();
      if (!sender_.connected()) return true;
      if (!sender_.setTitle(titleOf(measureOfFrame(from)))) {
        std::fprintf(stderr, "quorvane-tool stream: the server did not take the title (%s)\n",
                     sender_.error().c_str());
      }
      titled_ = true;
    }
    if (!encoder_->encode(block.samples + (from - chunkStart) * kChannels,
                          static_cast<size_t>(to - from), pages_)) {
      lose("the encoder failed");
      return true;
    }
    from = to;
  }
  sendPages();
  return true;
}

std::string Station::titleOf(int64_t measure) const {
  std::string title = "measure " + std::to_string(measure) + " · " +
                      trimmed(clockText(static_cast<uint32_t>(measure), 0));
  const auto label = labels_.find(static_cast<uint32_t>(measure));
  if (label != labels_.end()) {
    title += " · pi decimal place " + std::to_string(label->second.piPlace) + " · pi digits 0x" +
             std::string(label->second.digits);
  }
  return title;
}

bool Station::waitUntil(WallClock::time_point until) {
  for (;;) {
    if (stopRequested_.load(std::memory_order_acquire)) return false;
    const WallClock::time_point now = WallClock::now();
    if (!sender_.connected()) tryToConnect(now);
    if (now >= until) return true;
    WallClock::time_point wake = until;
    if (!sender_.connected()) wake = std::min(wake, nextAttempt_);
    sleepUntil(wake);
  }
}

void Station::tryToConnect(WallClock::time_point now) {
  if (now < nextAttempt_) return;
  const IcecastSender::Outcome outcome = sender_.connect(kConnectTimeoutMilliseconds, [this] {
    return stopRequested_.load(std::memory_order_acquire);
  });
  if (outcome == IcecastSender::Outcome::connected) {
    std::string error;
    pages_.clear();
    encoder_ = Encoder::create(encoderSettings_, pages_, error);
    if (!encoder_) {
      std::fprintf(stderr, "quorvane-tool stream: %s\n", error.c_str());
      sender_.disconnect();
      return;
    }
    if (everConnected_) {
      std::fprintf(stderr, "quorvane-tool stream: connected again after %.1f s\n",
                   static_cast<double>(millisecondsBetween(lostAt_, WallClock::now())) / 1000.0);
    }
    everConnected_ = true;
    refused_ = false;
    lastFailure_.clear();
    backoff_ = milliseconds(0);
    // The time spent connecting is behind us: join the clock again.
    joined_ = false;
    titled_ = false;
    return;
  }
  // A wrong password or mount, or a name that does not resolve, will not
  // mend by itself before the station was ever on the air: the caller says
  // why and stops. Later, the server's keeper may be changing it: the station
  // says what it is, once, and keeps trying.
  if (outcome == IcecastSender::Outcome::refused ||
      outcome == IcecastSender::Outcome::unknownHost) {
    refused_ = true;
    if (!everConnected_) return;
  }
  if (backoff_ == milliseconds(0)) lostAt_ = now;
  if (sender_.error() != lastFailure_) {
    lastFailure_ = sender_.error();
    std::fprintf(stderr, "quorvane-tool stream: cannot reach the server: %s; trying again\n",
                 lastFailure_.c_str());
  }
  backoff_ = std::clamp(backoff_ * 2, kFirstBackoff, kLongestBackoff);
  nextAttempt_ = WallClock::now() + backoff_;
}

void Station::lose(const std::string& why) {
  std::fprintf(stderr, "quorvane-tool stream: lost the server (%s); trying again\n", why.c_str());
  sender_.disconnect();
  encoder_.reset();
  pages_.clear();
  lostAt_ = WallClock::now();
  backoff_ = kFirstBackoff;
  nextAttempt_ = lostAt_ + backoff_;
}

void Station::sendPages() {
  if (pages_.empty()) return;
  if (!sender_.send(pages_)) {
    lose(sender_.error());
    return;
  }
  pages_.clear();
}

void Station::finish() {
  if (!sender_.connected() || !encoder_) return;
  if (encoder_->finish(pages_)) sendPages();
  sender_.disconnect();
}

}  // namespace quorvane::radio
