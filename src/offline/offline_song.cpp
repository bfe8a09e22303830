#include "offline/offline_song.h"

#include <algorithm>
#include <vector>

#include "offline/offline_host.h"
#include "score/audio_format.h"
#include "song/engine.h"
#include "song/song_driver.h"

namespace quorvane {

namespace {

bool songHasWork(const Transport& transport) {
  return transport.replayDue() || transport.measureToPrepare();
}

// Has the mixer report its mixdowns while a trace is taken, however the
// playback ends.
class TraceScope {
 public:
  TraceScope(Mixer& mixer, bool wanted) : mixer_(mixer), wanted_(wanted) {
    mixer_.reportMixdowns(wanted_);
  }
  ~TraceScope() { mixer_.reportMixdowns(false); }
  TraceScope(const TraceScope&) = delete;
  TraceScope& operator=(const TraceScope&) = delete;
  MeasureTrace* trace() { return wanted_ ? &trace_ : nullptr; }

 private:
  Mixer& mixer_;
  bool wanted_;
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
  TraceScope scope(engine.mixer(), static_cast<bool>(onMeasure));
  Transport& transport = engine.transport();
  auto mainLoopPass = [&] {
    if (mainLoopStep(engine, scope.trace()) && onMeasure) onMeasure(*scope.trace());
  };

  const uint64_t total = uint64_t{measures} * kMeasureBytes;
  const uint32_t request = static_cast<uint32_t>(engine.rules().deviceSamples) * kBytesPerFrame;
  std::vector<uint8_t> stream(request);
  OfflinePlayback playback;
  while (playback.bytes < total) {
    if (host.paused) {
      // Paused with nothing left to prepare: nothing will ever resume it.
      if (!songHasWork(transport)) break;
      mainLoopPass();
      continue;
    }
    playback.started = true;
    const uint32_t size =
        static_cast<uint32_t>(std::min<uint64_t>(request, total - playback.bytes));
    transport.feed(stream.data(), static_cast<int>(size));
    playback.bytes += size;
    if (onAudio && !onAudio(stream.data(), size)) {
      playback.stopped = true;
      break;
    }
    // The main loop notices a new measure long before the callback needs it;
    // the one that starts as the last byte is handed out is not played.
    if (playback.bytes == total) break;
    while (!host.paused && songHasWork(transport)) mainLoopPass();
  }
  return playback;
}

}  // namespace quorvane
