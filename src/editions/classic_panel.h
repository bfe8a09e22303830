#pragma once
#include <cstdint>

namespace quorvane {

class Engine;

// The first edition's diagnostic panel, drawn for every prepared measure m
// and flipped: the secondary file and its volume, the stored start values,
// the last position save and the accent level, the pi position and digits,
// the measure and the dropouts, and the two sample numbers in large type.
void drawDiagnosticPanel(Engine& engine, uint32_t m);

}  // namespace quorvane
