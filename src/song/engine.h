#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "audio/loop_slot.h"
#include "audio/play_state.h"
#include "pidigits/digit_handoff.h"
#include "samples/sample_files.h"
#include "samples/sample_library.h"
#include "score/song_random.h"
#include "sequencer/sequencer_context.h"
#include "song/host.h"
#include "song/measure_arranger.h"
#include "song/pause_state.h"
#include "song/position_store.h"
#include "song/seed_handoff.h"
#include "song/song_rules.h"

namespace quorvane {

// What one prepared measure did, for `quorvane-tool trace` and the tests.
struct MeasureTrace {
  uint32_t measure = 0;
  bool seeded = false;
  uint32_t seed = 0;
  uint64_t draws = 0;
  int intRand1 = 0;
  int intRand2 = 0;
  // The last mixdown made by the end of the measure's work: its own in the
  // current edition, the one heard while it plays in the first.
  int variation = -1;      // its break variation, -1 for none
  std::vector<int> slots;  // slots rebuilt, in order
  int primary = 0;
  int secondary = 0;
  uint32_t wraps = 0;  // reverb words that wrapped around
  uint32_t clips = 0;  // output samples at the 16-bit limits
};

// The whole song: everything the program keeps for the run. The SDL programs
// hold one; the offline renderer and the tests make as many as they like.
// Main thread; the audio thread reaches it only through feedDevice.
class Engine {
 public:
  Engine(Host& host, const SongRules& rules, PositionStore& positions, std::string dataDirectory);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Path of a data file: the bare name in the working directory, or inside
  // the data directory given to the tool.
  std::string dataPath(const char* name) const { return sampleFiles.dataPath(name); }

  // What the step sequencer and the drum voices read while they build
  // `measure`. Main thread.
  SequencerContext sequencerContext(uint32_t measure);

  Host& host;
  const SongRules& rules;
  PositionStore& positions;
  std::string dataDirectory;  // empty: the working directory

  PlayState play;
  LoopSlots slots;
  SampleLibrary samples;
  SampleFiles sampleFiles;
  DigitHandoff digits;
  EarlyDigits earlyDigits;  // positions computed ahead, handed to the digit worker
  SongRandom rng;
  ArrangerState arranger;
  ShownSeed shownSeed;
  StoredPosition storedPosition;
  PauseState pause;
  MeasureTrace* trace = nullptr;  // set while a trace is being taken
};

}  // namespace quorvane
