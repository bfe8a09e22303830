#pragma once
#include <cstdint>

namespace quorvane {

// The seam between the two programs built from this tree. Everything the
// editions do differently is a value or a behaviour chosen here; the rest of
// the code asks the edition instead of testing which program it is.
struct Edition {
  const char* programName;
  int deviceSamples;          // frames per device callback
  uint32_t playBufferBytes;   // two measures, or one in the first edition
  int rewindMeasures;         // measures replayed silently at start-up
  int secondaryColumns;       // columns of secSampleList in use
  uint32_t materialDivisor;   // the sequencer normalises offsets into sampleLen / this
  uint32_t minimumMaterialBytes;  // shorter material leaves a layer silent
};

const Edition& currentEdition();

}  // namespace quorvane
