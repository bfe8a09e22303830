#pragma once
#include <cstdint>

namespace quorvane {

class Engine;

// Clear the kind's flag and start its loader thread for the section after
// the one of `measure`, first waiting for a loader of that kind still running.
// Main thread.
void startPrimaryLoader(Engine& engine, uint32_t measure);
void startSecondaryLoader(Engine& engine, uint32_t measure);

}  // namespace quorvane
