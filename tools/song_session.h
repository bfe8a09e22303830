#pragma once
#include <functional>
#include <memory>
#include <string>

#include "offline/offline_host.h"
#include "offline/offline_song.h"
#include "song/engine.h"
#include "song/position_store.h"
#include "song/song_driver.h"
#include "song_options.h"

namespace quorvane::tool {

// The boxes the program would show become lines on standard error, and so
// does a sample that could not be loaded, by its path and SDL's reason.
// Threads run on the caller's thread, as OfflineHost runs them.
class ToolHost : public OfflineHost {
 public:
  explicit ToolHost(const char* command) : command_(command) {}
  void showError(const char* message) override;
  void sampleNotLoaded(bool primary, const char* path, const char* reason) override;
  int samplesNotLoaded() const { return samplesNotLoaded_; }

 private:
  const char* command_;
  int samplesNotLoaded_ = 0;
};

// One offline run of the song for render and trace: the program started in
// the data directory with both position files holding the start measure
// (kept in memory: the directory's own position files are never touched).
// Sessions given the same shelf (pieces of one render) hold one copy of
// each file they read at once.
class SongSession {
 public:
  SongSession(const SongOptions& options, const char* command,
              std::shared_ptr<SampleShelf> shelf = std::make_shared<SampleShelf>());

  // Start-up up to the first seed. False, after saying why, when the drum
  // kit cannot be loaded.
  bool start();
  // Before start: every edge the song makes goes to `sink` as it is played,
  // at the output's frames and scale.
  void logEdges(std::function<void(const HeardEdge&)> sink);
  // How many sample files could not be loaded so far (their layers were
  // silent), each said on standard error.
  int samplesNotLoaded() const { return host_.samplesNotLoaded(); }
  OfflinePlayback play(const AudioSink& onAudio, const MeasureSink& onMeasure = {});
  // What the window would show comes from here while the song plays.
  const Engine& engine() const { return engine_; }

 private:
  const SongOptions& options_;
  const char* command_;
  ToolHost host_;
  MemoryPositionStore positions_;
  Engine engine_;
};

}  // namespace quorvane::tool
