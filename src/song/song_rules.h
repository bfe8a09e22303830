#pragma once
#include <cstdint>

#include "audio/device_callback.h"
#include "song/host.h"

namespace quorvane {

class Engine;
struct SongStatus;

// When the mixdown's two values, intRand1 and intRand2, are drawn.
enum class MixValueDraws {
  kEveryMeasure,  // first in every measure's work, before any re-seed
  kAtReseed,      // right after each re-seed, for the next eight measures
};

// The steps of the per-measure work in which the editions differ; m is the
// measure being prepared.
struct MeasureWork {
  MixValueDraws mixValues;
  void (*beginSection)(Engine& engine, uint32_t m);  // the section's samples, at offset 0
  bool secondaryDoubled;                             // seqDouble applies to the secondary layers
  uint32_t (*secondaryStepLen)(int lengthDraw);      // hit length of the secondary layers
  uint32_t lastPrimaryOffset;                        // offsets after it build no primary layer
  void (*afterLayers)(Engine& engine, uint32_t m);   // mixdown and loaders; null: nothing
  void (*showStatus)(Host& host, const SongStatus& status);  // status line or diagnostic panel
};

// What the song needs to know of the edition it plays: values and hooks.
// The editions fill it in beside their screens; the song asks it instead of
// testing which program it is.
struct SongRules {
  int deviceSamples;              // frames per device callback
  uint32_t playBufferBytes;       // two measures, or one in the first edition
  int rewindMeasures;             // measures replayed silently at start-up
  int secondaryColumns;           // columns of secSampleList in use
  uint32_t materialDivisor;       // the sequencer normalises offsets into sampleLen / this
  uint32_t minimumMaterialBytes;  // shorter material leaves a layer silent
  DeviceStep device;              // the edition's share of the device callback
  // Start-up once the about screen shows: the rewind and the first digit
  // request, and whatever the edition does with the digits before the loop.
  void (*startSong)(Engine& engine);
  // One measure of a pending silent replay, at the top of every main-loop pass.
  void (*replayStep)(Engine& engine);
  MeasureWork work;
  // Shows that the song waits for the next digits, or blanks that notice.
  void (*showPiWait)(Host& host, bool waiting);
};

}  // namespace quorvane
