#pragma once
#include <cstdint>

namespace quorvane {

class Engine;

// The first edition's device callback: plays every measure from the single
// measure of the play buffer and, at each measure end, mixes the loop slots
// into it for the next measure before it advances the song position. Runs
// with SDL's audio lock held, which keeps the slots still while it mixes.
void fillStreamFromOneMeasure(Engine& engine, uint8_t* stream, int len);

}  // namespace quorvane
