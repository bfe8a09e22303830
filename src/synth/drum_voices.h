/*
 * Declares the builders of four drum layers, each given the engine and a slot number.
 */
#pragma once
#include <cstdint>

namespace quorvane {

class Engine;

void buildKick(Engine& engine, int slot, int kickIndex, uint32_t stepMask, bool extraHit);
void buildSnare(Engine& engine, int slot);
void buildOffHH(Engine& engine, int slot, int lengthUnits);
void buildAccent(Engine& engine, int slot, int lengthUnits);

}  // namespace quorvane
