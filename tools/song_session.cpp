#include "song_session.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "samples/sample_loading.h"

namespace quorvane::tool {

void ToolHost::showError(const char* message) {
  OfflineHost::showError(message);
  std::fprintf(stderr, "quorvane-tool %s: %s\n", command_, message);
}

namespace {

// From this many measures on the end is too far ahead to tell from behind.
constexpr uint32_t kEndlessMeasures = uint32_t{1} << 31;

// SDL's reason, with its words for a failed allocation made plain: then the
// file is fine and the memory is short.
const char* plainReason(const char* reason) {
  return std::strcmp(reason, "Out of memory") == 0 ? "not enough memory" : reason;
}

}  // namespace

void ToolHost::sampleNotLoaded(bool primary, const char* path, const char* reason) {
  ++samplesNotLoaded_;
  std::fprintf(stderr, "quorvane-tool %s: cannot load the %s sample %s: %s; its layer is silent\n",
               command_, primary ? "primary" : "secondary", path, plainReason(reason));
}

SongSession::SongSession(const SongOptions& options, const char* command,
                         std::shared_ptr<SampleShelf> shelf)
    : options_(options),
      command_(command),
      host_(command),
      positions_(options.start, options.start),
      engine_(host_, *options.edition, positions_, options.dataDirectory, std::move(shelf)) {
  if (options.clean) engine_.mixer().makeClean();
  // Digits ahead of the render's end would never be used; the measure after
  // the last may be prepared before the last bytes go out.
  // An endless stream asks ahead without end.
  if (options.measures < kEndlessMeasures) {
    engine_.seeds().askAheadThrough(static_cast<uint32_t>(options.start) + options.measures);
  }
  if (options.keepsTime) engine_.seeds().askEachPositionAlone();
}

void SongSession::logEdges(std::function<void(const HeardEdge&)> sink) {
  const bool clean = engine_.mixer().clean() != nullptr;
  engine_.mixer().logEdges(std::make_unique<EdgeLog>(std::move(sink),
                                                     clean ? TruePeakLimiter::kLatencyFrames : 0,
                                                     clean ? CleanMix::kBroadcastGain : 1.0));
}

bool SongSession::start() {
  if (startOfflineSong(engine_)) return true;
  std::fprintf(stderr, "quorvane-tool %s: cannot load the drum kit %s: %s\n", command_,
               engine_.dataPath("drum_sample.wav").c_str(), plainReason(sampleLoadReason()));
  return false;
}

OfflinePlayback SongSession::play(const AudioSink& onAudio, const MeasureSink& onMeasure) {
  return playOffline(engine_, host_, options_.measures, onAudio, onMeasure);
}

}  // namespace quorvane::tool
