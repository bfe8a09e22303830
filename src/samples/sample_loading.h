#pragma once
#include <cstdint>

namespace quorvane {

class Engine;

// Replace the primary or secondary sample by file number n. A file that
// cannot be loaded shows its error box through the host (and for the primary
// prints SDL's error on stdout) and leaves the sample empty: null, length 0.
void loadMainSample(Engine& engine, int n);
void loadSecondarySample(Engine& engine, int n);
// Loads "drum_sample.wav"; false when it cannot be loaded, with SDL's error
// text left for the caller, which reports it and ends the program.
bool loadDrumKit(Engine& engine);

// Loader thread entries; arg is the Engine. They load the material of the
// section after the one of the measure given to startPrimaryLoader or
// startSecondaryLoader, publish the number and the buffer, and set the flag.
int loadPriSample(void* engine);
int loadSecSample(void* engine);

// Clear the kind's flag and start its loader for the section after the one
// of `measure`, first waiting for a loader of that kind still running.
void startPrimaryLoader(Engine& engine, uint32_t measure);
void startSecondaryLoader(Engine& engine, uint32_t measure);

}  // namespace quorvane
