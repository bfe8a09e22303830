#pragma once
#include <cstdint>

namespace quorvane {

struct ArrangerState;
struct ShownSeed;
struct StoredPosition;

// What the editions show of the song after every prepared measure: the
// status line reads the seed shown, the first edition's diagnostic panel all
// of it. Main thread, valid while the measure's work runs.
struct SongStatus {
  uint32_t measure;  // the measure just prepared
  const ArrangerState& arranger;
  const StoredPosition& stored;
  const ShownSeed& shown;
  const char* secondaryFile;  // the secondary sample's file
  bool digitsReady;           // the digit worker has finished
  int32_t dropOuts;
};

}  // namespace quorvane
