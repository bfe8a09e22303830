#pragma once

namespace quorvane {

class Host;
struct SongStatus;

// The first edition's diagnostic panel, drawn for every prepared measure
// and flipped: the secondary file and its volume, the stored start values,
// the last position save and the accent level, the pi position and digits,
// the measure and the dropouts, and the two sample numbers in large type.
void drawDiagnosticPanel(Host& host, const SongStatus& status);

}  // namespace quorvane
