#pragma once
#include <cstdint>

#include "song/host.h"
#include "song/song_notice.h"

namespace quorvane {

struct SongStatus;

// Where the mixdown of the loop slots into the play buffer runs.
enum class MixThread {
  kMainThread,  // the measure's work mixes its own measure into a half of two
  kCallback,    // the device callback mixes the one measure at every measure end
};

// How a section's samples arrive.
enum class SectionLoading {
  kInLine,   // loaded on the main thread at the section start
  kLoaders,  // loaded ahead by loader threads, taken up at the section start
};

// What the start-up does once the about screen shows.
enum class SongStart {
  kSeedFirst,    // rewind, then wait for the first digits and seed the generator
  kWarmUpFirst,  // warm up the generator, start a worker, rewind; no wait, no seed
};

// When the mixdown's two values, intRand1 and intRand2, are drawn.
enum class MixValueDraws {
  kEveryMeasure,  // first in every measure's work, before any re-seed
  kAtReseed,      // right after each re-seed, for the next eight measures
};

// What the song needs to know of the edition it plays: values only, read by
// the song's parts, which do the work themselves. The editions fill it in
// beside their screens; the song asks it instead of testing which program it
// is. The status display is the one call out, and it draws only.
// Any thread may read it; nothing writes it after it is made.
struct EditionRules {
  int deviceSamples;              // frames per device callback
  uint32_t playBufferBytes;       // two measures, or one in the first edition
  int rewindMeasures;             // measures replayed silently at start-up
  int secondaryColumns;           // columns of secSampleList in use
  uint32_t materialDivisor;       // the sequencer normalises offsets into sampleLen / this
  uint32_t minimumMaterialBytes;  // shorter material leaves a layer silent
  MixThread mixdown;
  SectionLoading loading;
  SongStart start;
  MixValueDraws mixValues;
  bool secondaryDoubled;            // seqDouble applies to the secondary layers
  uint32_t secondaryLengthDivisor;  // secondary hits last twice the length draw over this
  uint32_t lastPrimaryOffset;       // offsets after it build no primary layer
  NoticePlace piWaitNotice;         // where the song says it waits for digits
  NoticePlace replayNotice;         // where it says it replays silently
  bool replayNoticeBlanked;         // the replay's last step blanks its notice
  // The status line or diagnostic panel after every prepared measure.
  void (*showStatus)(Host& host, const SongStatus& status);
};

}  // namespace quorvane
