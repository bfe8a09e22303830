#pragma once

namespace quorvane {

class Engine;

// The per-measure work: composes the measure that totalMeasure names (read
// once at entry), mixes it into the half of the play buffer that plays next,
// and ends by publishing oldMeasure. Every draw of the song happens here, in
// a fixed order; the draw counts per offset are part of the song.
void arrangeMeasure(Engine& engine);

}  // namespace quorvane
