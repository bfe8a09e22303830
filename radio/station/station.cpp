#include "station/station.h"

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "score/audio_format.h"
#include "score/clock_text.h"

namespace quorvane::radio {

namespace {

using std::chrono::duration_cast;
using std::chrono::milliseconds;

constexpr milliseconds kFirstBackoff{250};
constexpr milliseconds kLongestBackoff{4000};
constexpr double kAheadSeconds = std::chrono::duration<double>(Station::kAhead).count();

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

Station::Station(IcecastSender& sender, const EncoderSettings& encoder, std::string mountName,
                 bool fadeSkips, const std::atomic<bool>& stopRequested)
    : sender_(sender),
      encoderSettings_(encoder),
      mountName_(std::move(mountName)),
      fadeSkips_(fadeSkips),
      stopRequested_(stopRequested) {}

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
  const int64_t chunkStart = rendered_;
  const int64_t chunkEnd = chunkStart + block.frames;
  rendered_ = chunkEnd;
  if (!anchored_) {
    // A private station's first frame is due as soon as it can be sent ahead.
    origin_ = WallClock::now() + kAhead;
    anchored_ = true;
  }
  // The block goes in slices that end on the song's grid of kSliceFrames
  // and at each measure's start, each kAhead before it is due: every station's stream then stands
  // at the same frame at the same moment, and a listener moved from one to another goes on where it
  // was.
  for (int64_t from = chunkStart; from < chunkEnd;) {
    const int64_t nextMeasure = (from / kFramesPerMeasure + 1) * kFramesPerMeasure;
    const int64_t to = std::min({chunkEnd, nextOnGrid(from), nextMeasure});
    if (!sendSlice(block, chunkStart, from, to)) return false;
    from = to;
  }
  return true;
}

int64_t Station::nextOnGrid(int64_t frame) const {
  const int64_t songFrame = (firstMeasure_ - 1) * kFramesPerMeasure + frame;
  return frame + kSliceFrames - songFrame % kSliceFrames;
}

bool Station::sendSlice(const SoundBlock& block, int64_t chunkStart, int64_t from, int64_t to) {
  // What is already past is never sent: a station behind the clock would
  // play another measure than its neighbours. A station held up longer than
  // its lead skips whole slices to the clock, which keeps it on the grid.
  if (joined_ && framesBetween(origin_, WallClock::now()) > from) {
    skipped_ += to - from;
    fadeFrom_ = to;
    return true;
  }
  // Before joining, what is past the join point is dropped, silently.
  if (!joined_ && framesBetween(origin_, WallClock::now() + kAhead) >= to) return true;
  if (!waitUntil(dueTime(to) - kAhead)) return false;
  if (!sender_.connected()) return true;
  if (!joined_) {
    // Joining, on the first connection or again, at the slice that was
    // kAhead of the clock as the connection was made; from there on every
    // slice goes, the first at once, so nothing is dropped between the
    // connection and the join.
    if (to <= joinFrame_) return true;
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
  // Each measure is titled with what the window shows as its first frame
  // goes out; the sound itself runs on unbroken.
  if (!titled_ || from % kFramesPerMeasure == 0) {
    sendPages();
    if (!sender_.connected()) return true;
    if (!sender_.setTitle(titleOf(measureOfFrame(from)))) {
      std::fprintf(stderr, "quorvane-tool stream: the server did not take the title (%s)\n",
                   sender_.error().c_str());
    }
    titled_ = true;
  }
  const int16_t* samples = block.samples + (from - chunkStart) * kChannels;
  const auto frames = static_cast<size_t>(to - from);
  if (fadeSkips_ && fadeFrom_ >= 0 && from - fadeFrom_ < kSkipFadeFrames) {
    // The sound after a skip fades in, so the skip is heard as a dip, not a click.
    faded_.assign(samples, samples + frames * kChannels);
    for (size_t i = 0; i < frames; ++i) {
      const int64_t into = from + static_cast<int64_t>(i) - fadeFrom_;
      if (into >= kSkipFadeFrames) break;
      for (int channel = 0; channel < kChannels; ++channel) {
        auto& sample = faded_[i * kChannels + static_cast<size_t>(channel)];
        sample = static_cast<int16_t>(sample * into / kSkipFadeFrames);
      }
    }
    samples = faded_.data();
  }
  if (!encoder_->encode(samples, frames, pages_)) {
    lose("the encoder failed");
    return true;
  }
  sendPages();
  if (skipped_ > 0 && sender_.connected() && to - fadeFrom_ >= kSampleRate) {
    // Told once the server has taken a second of the sound after the skip:
    // a station held up until its server let it go skipped nothing anyone
    // heard, and is told as a lost server.
    std::fprintf(stderr,
                 "quorvane-tool stream: %s: held up %.2f s, longer than the %.1f s lead: skipped "
                 "%lld frames to the clock, to measure %lld at %.2f s\n",
                 mountName_.c_str(), static_cast<double>(skipped_) / kSampleRate + kAheadSeconds,
                 kAheadSeconds, static_cast<long long>(skipped_),
                 static_cast<long long>(measureOfFrame(fadeFrom_)),
                 static_cast<double>(fadeFrom_ % kFramesPerMeasure) / kSampleRate);
    skipped_ = 0;
  }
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
    // The server moves a stand-in's listeners here as the login succeeds,
    // a moment ago, where the stand-in's stream stands kAhead of the clock.
    joinFrame_ = framesBetween(origin_, WallClock::now() + kAhead);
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
    skipped_ = 0;
    fadeFrom_ = -1;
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
