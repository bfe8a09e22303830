#include "offline/offline_song.h"

#include <algorithm>
#include <vector>

#include "offline/offline_host.h"
#include "score/audio_format.h"
#include "song/engine.h"
#include "song/engine_audio.h"
#include "song/song_driver.h"

namespace quorvane {

namespace {

bool songHasWork(const PlayState& play) {
  return play.preLoadCount.load() > 0 || play.totalMeasure.load() != play.oldMeasure.load();
}

// Clears the engine's trace hook however the playback ends.
class TraceScope {
 public:
  TraceScope(Engine& engine, bool wanted) : engine_(engine) {
    if (wanted) engine_.trace = &trace_;
  }
  ~TraceScope() { engine_.trace = nullptr; }
  TraceScope(const TraceScope&) = delete;
  TraceScope& operator=(const TraceScope&) = delete;
  const MeasureTrace& trace() const { return trace_; }

 private:
  Engine& engine_;
  MeasureTrace trace_;
};

}  // namespace

bool startOfflineSong(Engine& engine) {
  if (!loadStartMaterial(engine)) return false;
  startSong(engine);
  return true;
}

OfflinePlayback playOffline(Engine& engine, OfflineHost& host, uint32_t measures,
                            const AudioSink& onAudio, const MeasureSink& onMeasure) {
  TraceScope scope(engine, static_cast<bool>(onMeasure));
  auto mainLoopPass = [&] {
    if (mainLoopStep(engine) && onMeasure) onMeasure(scope.trace());
  };

  const uint64_t total = uint64_t{measures} * kMeasureBytes;
  const uint32_t request = static_cast<uint32_t>(engine.rules.deviceSamples) * kBytesPerFrame;
  std::vector<uint8_t> stream(request);
  OfflinePlayback playback;
  while (playback.bytes < total) {
    if (host.paused) {
      // Paused with nothing left to prepare: nothing will ever resume it.
      if (!songHasWork(engine.play)) break;
      mainLoopPass();
      continue;
    }
    playback.started = true;
    const uint32_t size =
        static_cast<uint32_t>(std::min<uint64_t>(request, total - playback.bytes));
    feedDevice(engine, stream.data(), static_cast<int>(size));
    playback.bytes += size;
    if (onAudio && !onAudio(stream.data(), size)) {
      playback.stopped = true;
      break;
    }
    // The main loop notices a new measure long before the callback needs it;
    // the one that starts as the last byte is handed out is not played.
    if (playback.bytes == total) break;
    while (!host.paused && songHasWork(engine.play)) mainLoopPass();
  }
  return playback;
}

}  // namespace quorvane
