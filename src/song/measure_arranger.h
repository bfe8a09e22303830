#pragma once
#include <cstdint>

namespace quorvane {

class Engine;

// Draws made at every section start for the two secondary layers; entry [0]
// serves the first eight measures of each half section, entry [1] the second.
struct SectionDraws {
  int maskDraw[2]{};
  int spareDraw[2]{};
  int offsetHighDraw[2]{};
  int offsetLowDraw[2]{};
  int lengthDraw[2]{};
  int advanceDraw[2]{};
};

// What the composer keeps from one measure to the next.
struct ArrangerState {
  int actualSample = 0;
  int actualSecSample = 0;
  int sectionPhase = 0;
  SectionDraws sectionDraws{};
  int intRand1 = 0;  // the mixdown's two values for the measure
  int intRand2 = 0;
  int randTemp = 0;
};

// The composer. Every draw of the song happens here, in a fixed order; the
// draw counts per offset are part of the song. The song driver calls these
// at their places in a measure's work.

// Draws intRand1 and intRand2, the mixdown's two values, and stores them
// under the audio lock.
// Main thread.
void drawMixValues(Engine& engine);

// Builds the layers of measure m: the mid-section drums, at a section start
// the release of the primary layers and the section draws, the layers of
// its place in the group of eight and the primary layer. Where the editions
// differ it follows engine.rules.work.
// Main thread.
void composeMeasure(Engine& engine, uint32_t m);

}  // namespace quorvane
