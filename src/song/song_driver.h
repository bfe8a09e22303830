#pragma once
#include <cstdint>
#include <vector>

namespace quorvane {

class Engine;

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

// The song as the main thread drives it. The SDL programs and the offline
// renderer call the same functions in the same order:
//
//   if (!loadStartMaterial(engine)) { print the drum kit line; return -1; }
//   ... about screen and picture ...
//   startSong(engine);
//   while (running) { mainLoopStep(engine); ... events, clock ... }
//
// The seeks are in song_position.h; each holds the device itself (see
// PauseState). A trace, where one is taken, is passed to each step; the mixer
// must report its mixdowns meanwhile (see Mixer::reportMixdowns).

// Reads the start position, loads the samples of its section (their flags
// set, as if loaders had fetched them) and then the drum kit. When the drum
// kit cannot be loaded it shows the error box "Couldn't open audio file"
// through the host, returns once the box is dismissed, and returns false;
// the caller then prints the SDL error line and ends the program with -1.
// Main thread.
bool loadStartMaterial(Engine& engine);

// The start-up that follows the about screen, as the edition does it: the
// current edition rewinds for the silent replay, asks the first digit worker
// for the rewound position, waits for it and seeds the generator, so every
// draw of the song comes after it; the first edition warms up the generator
// (no seed comes before the first re-seed of the loop), asks a worker for
// the start position as read, all its bits kept, and rewinds, waiting for
// nothing.
// Main thread.
void startSong(Engine& engine);

// The song's share of one main-loop pass: a step of a pending silent replay,
// then the per-measure work when the song position has moved on. True when
// a measure was prepared; its trace, when one is given, is then complete.
// Main thread.
bool mainLoopStep(Engine& engine, MeasureTrace* trace = nullptr);

// The per-measure work for the measure that totalMeasure names (read once at
// entry), in this order: the mix values where drawn every measure, the
// position save, the section's samples at a section start, the re-seed every
// eighth measure, the device released once no replay is due, the
// composition, the mixdown and loaders where the main thread makes them, the
// status. It ends by publishing oldMeasure.
// Main thread.
void prepareMeasure(Engine& engine, MeasureTrace* trace = nullptr);

}  // namespace quorvane
