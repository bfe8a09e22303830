#pragma once
#include <cstdint>

namespace quorvane {

class Engine;

// The song as the main thread drives it. The SDL programs and the offline
// renderer call the same functions in the same order:
//
//   if (!loadStartMaterial(engine)) { print the drum kit line; return -1; }
//   ... about screen and picture ...
//   startSong(engine);
//   while (running) { mainLoopStep(engine); ... events, clock ... }
//
// The seeks are in song_position.h; each holds the device itself (see
// PauseState).

// Reads the start position, loads the samples of its section (their flags
// set, as if loaders had fetched them) and then the drum kit. When the drum
// kit cannot be loaded it shows the error box "Couldn't open audio file"
// through the host, returns once the box is dismissed, and returns false;
// the caller then prints the SDL error line and ends the program with -1.
// Main thread.
bool loadStartMaterial(Engine& engine);

// The start-up that follows the about screen, as the edition does it.
// Main thread.
void startSong(Engine& engine);

// The song's share of one main-loop pass: a step of a pending silent replay
// (the edition's), then the per-measure work when the song position has moved
// on. True when a measure was prepared.
// Main thread.
bool mainLoopStep(Engine& engine);

// The per-measure work for the measure that totalMeasure names (read once at
// entry), in this order: the mix values where drawn every measure, the
// position save, the section's samples at a section start, the re-seed every
// eighth measure, the device released once no replay is due, the
// composition, the edition's mixdown and loaders, its status. It ends by
// publishing oldMeasure.
// Main thread.
void prepareMeasure(Engine& engine);

// Loads the primary and secondary samples of `section` on the calling thread
// and makes them the section's material.
// Main thread.
void loadSectionMaterial(Engine& engine, uint32_t section);

}  // namespace quorvane
