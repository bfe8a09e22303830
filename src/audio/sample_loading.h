#pragma once

namespace quorvane {

class Engine;

void loadMainSample(Engine& engine, int n);
void loadSecondarySample(Engine& engine, int n);
// Loads "drum_sample.wav"; false when it cannot be loaded.
bool loadDrumKit(Engine& engine);

// Loader thread entries; arg is the Engine. They load the material of the
// section after the one given when they were started (see startPrimaryLoader).
int loadPriSample(void* engine);
int loadSecSample(void* engine);

// Clear the kind's flag and start its loader for the section after the one
// of `measure`, first waiting for a loader of that kind still running.
void startPrimaryLoader(Engine& engine, uint32_t measure);
void startSecondaryLoader(Engine& engine, uint32_t measure);

}  // namespace quorvane
