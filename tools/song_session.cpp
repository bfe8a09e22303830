#include "song_session.h"

#include <cstdio>
#include <utility>

namespace quorvane::tool {

void ToolHost::showError(const char* message) {
  OfflineHost::showError(message);
  std::fprintf(stderr, "quorvane-tool %s: %s\n", command_, message);
}

SongSession::SongSession(const SongOptions& options, const char* command)
    : options_(options),
      command_(command),
      host_(command),
      positions_(options.start, options.start),
      engine_(host_, *options.edition, positions_, options.dataDirectory) {
  if (options.clean) engine_.mixer().makeClean();
}

void SongSession::logEdges(std::function<void(const HeardEdge&)> sink) {
  const bool clean = engine_.mixer().clean() != nullptr;
  engine_.mixer().logEdges(
      std::make_unique<EdgeLog>(std::move(sink), clean ? TruePeakLimiter::kLatencyFrames : 0,
                                clean ? CleanMix::kBroadcastGain : 1.0));
}

bool SongSession::start() {
  if (startOfflineSong(engine_)) return true;
  std::fprintf(stderr, "quorvane-tool %s: cannot load the drum kit %s\n", command_,
               engine_.dataPath("drum_sample.wav").c_str());
  return false;
}

OfflinePlayback SongSession::play(const AudioSink& onAudio, const MeasureSink& onMeasure) {
  return playOffline(engine_, host_, options_.measures, onAudio, onMeasure);
}

}  // namespace quorvane::tool
