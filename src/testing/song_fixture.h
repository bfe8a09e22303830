#pragma once
// Test support: a small data directory made by code and an engine that plays
// it offline from a given pair of stored positions.
#include <filesystem>
#include <string>
#include <vector>

#include "editions/edition.h"
#include "offline/offline_host.h"
#include "offline/offline_song.h"
#include "score/audio_format.h"
#include "song/engine.h"
#include "song/position_store.h"
#include "song/song_driver.h"
#include "testing/scratch_directory.h"
#include "testing/wav_fixture.h"

namespace quorvane {

// Every word of the primary material is this value, so a hit mixed at volume
// v starts with the word v.
inline constexpr int16_t kPrimaryWord = kFullVolume;

// A data directory made by code: every sample the song names, each
// `materialMeasures` measures long, and a drum kit of 80 cells. Removed with
// the object.
struct SongDataDirectory {
  SongDataDirectory(const char* name, uint32_t materialMeasures) : scratch(name) {
    namespace fs = std::filesystem;
    const uint32_t frames = materialMeasures * kMeasureBytes / kBytesPerFrame;
    const std::string primary = path + "/sample5.wav";
    const std::string secondary = path + "/sampleb1.wav";
    writeStereoWav(
        primary, frames, [](uint32_t) { return kPrimaryWord; },
        [](uint32_t) { return kPrimaryWord; });
    writeStereoWav(secondary, frames, [](uint32_t f) { return int16_t(f % 2000 - 1000); });
    writeStereoWav(path + "/drum_sample.wav", 80 * kDrumCellBytes / kBytesPerFrame,
                   [](uint32_t f) { return int16_t((f * 37) % 8000 - 4000); });
    // The same material under every name: a link costs nothing to write.
    for (int n : {6, 7, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 26, 27}) {
      fs::create_hard_link(primary, path + "/sample" + std::to_string(n) + ".wav");
    }
    for (int n = 2; n <= 15; ++n) {
      fs::create_hard_link(secondary, path + "/sampleb" + std::to_string(n) + ".wav");
    }
  }
  ScratchDirectory scratch;
  std::string path = scratch.string();
};

// One data directory per test program, with three measures of material.
inline const std::string& songDataDirectory() {
  static const SongDataDirectory directory("quorvane-song", 3);
  return directory.path;
}

// An engine on an offline host with both stored positions given.
template <typename HostType = OfflineHost>
struct BasicSongRig {
  BasicSongRig(int32_t even, int32_t odd)
      : BasicSongRig(even, odd, currentEdition(), songDataDirectory()) {}
  BasicSongRig(int32_t even, int32_t odd, const Edition& edition, const std::string& directory)
      : positions(even, odd), engine(host, edition, positions, directory) {}

  bool start() { return startOfflineSong(engine); }
  // Plays `measures` measures and returns the measures prepared meanwhile.
  std::vector<uint32_t> play(uint32_t measures, std::vector<MeasureTrace>* traces = nullptr) {
    std::vector<uint32_t> prepared;
    playOffline(engine, host, measures, {}, [&](const MeasureTrace& trace) {
      prepared.push_back(trace.measure);
      if (traces != nullptr) traces->push_back(trace);
    });
    return prepared;
  }
  // Lets the main loop take up the measure that has just begun, as it would
  // a few milliseconds into it.
  void settle() { mainLoopStep(engine); }
  uint32_t totalMeasure() const { return engine.transport().totalMeasure(); }
  int32_t preLoadCount() const { return engine.transport().preLoadCount(); }

  HostType host;
  MemoryPositionStore positions;
  Engine engine;
};
using SongRig = BasicSongRig<>;

// The measures from `first` to `last`, wrapping at 2^32.
inline std::vector<uint32_t> measureRun(uint32_t first, uint32_t last) {
  std::vector<uint32_t> run{first};
  while (run.back() != last) run.push_back(run.back() + 1);
  return run;
}

}  // namespace quorvane
