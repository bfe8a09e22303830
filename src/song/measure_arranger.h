#pragma once
#include <cstdint>

namespace quorvane {

class Engine;

// The composer. Every draw of the song happens here, in a fixed order; the
// draw counts per offset are part of the song. The song driver calls these
// at their places in a measure's work.

// Draws intRand1 and intRand2, the mixdown's two values, and stores them
// under the audio lock.
void drawMixValues(Engine& engine);

// Builds the layers of measure m: the mid-section drums, at a section start
// the release of the primary layers and the section draws, the layers of
// its place in the group of eight and the primary layer. Where the editions
// differ it follows engine.rules.work.
void composeMeasure(Engine& engine, uint32_t m);

}  // namespace quorvane
