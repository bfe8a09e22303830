#pragma once
#include <cstdint>

namespace quorvane {

class Engine;

// The per-measure work: composes the measure that totalMeasure names (read
// once at entry) and ends by publishing oldMeasure. Where the editions differ
// it follows engine.edition.work. Every draw of the song happens here, in a
// fixed order; the draw counts per offset are part of the song.
void arrangeMeasure(Engine& engine);

// The current edition's own steps of that work, for its Edition.
// Section start: waits for both loaders, then takes over their material.
void takeOverLoadedSection(Engine& engine, uint32_t m);
// Mixes the slots into the half of the play buffer that plays next, then
// starts the loader due at this offset.
void mixAndStartLoaders(Engine& engine, uint32_t m);
// The status line: the pi position last asked for and the digits in use.
void drawStatusLine(Engine& engine, uint32_t m);

}  // namespace quorvane
