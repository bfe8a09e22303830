#pragma once
#include <cstdint>

#include "editions/about_text.h"

namespace quorvane {

class Engine;

// A notice drawn with drawText, and the spaces that blank it.
struct NoticePlace {
  int grey;
  int x;
  int line;
  const char* blank;
};

// Where an edition puts things on its screen.
struct ScreenLayout {
  int width;
  int height;
  uint32_t videoFlags;
  const char* screenKind;   // what the user is told could not be opened
  const char* screenNeeds;  // and what it takes
  int fixedLinePitch;       // 0: point size + 2
  int redTint;              // added to the red of text colours
  int inputLine;            // text line of the jump prompt
  int pictureX;             // where the picture's top-left corner lands
  int pictureY;
  uint16_t pictureClipWidth;  // source rectangle size handed to the blit
  uint16_t pictureClipHeight;
  int aboutGrey;
  int aboutX;
  int aboutSize;
  const AboutRow* aboutRows;
  int aboutRowCount;
  int clockGrey;
  int clockX;
  int clockLine;
  int clockSize;
  NoticePlace piWait;  // "Calculating next pi digits..." while the song waits for them
};

// The steps of the per-measure work in which the editions differ; m is the
// measure being prepared.
struct MeasureWork {
  bool mixValuesEveryMeasure;  // intRand1 and intRand2 drawn first in every measure
  void (*beginSection)(Engine& engine, uint32_t m);  // the section's samples, at offset 0
  void (*reseed)(Engine& engine, uint32_t m);        // the digit hand-off, every eighth measure
  bool secondaryDoubled;                             // seqDouble applies to the secondary layers
  uint32_t (*secondaryStepLen)(int lengthDraw);      // hit length of the secondary layers
  uint32_t lastPrimaryOffset;                        // offsets after it build no primary layer
  void (*afterLayers)(Engine& engine, uint32_t m);   // mixdown and loaders; null: nothing
  void (*showStatus)(Engine& engine, uint32_t m);    // status line or diagnostic panel
};

// The seam between the two programs built from this tree. Everything the
// editions do differently is a value or a behaviour chosen here; the rest of
// the code asks the edition instead of testing which program it is.
struct Edition {
  const char* programName;
  int deviceSamples;              // frames per device callback
  uint32_t playBufferBytes;       // two measures, or one in the first edition
  int rewindMeasures;             // measures replayed silently at start-up
  int secondaryColumns;           // columns of secSampleList in use
  uint32_t materialDivisor;       // the sequencer normalises offsets into sampleLen / this
  uint32_t minimumMaterialBytes;  // shorter material leaves a layer silent
  // The device callback: copies prepared audio and advances the song position.
  void (*fillStream)(Engine& engine, uint8_t* stream, int len);
  // Start-up once the about screen shows: the rewind and the first digit
  // request, and whatever the edition does with the digits before the loop.
  void (*startSong)(Engine& engine);
  // One measure of a pending silent replay, at the top of every main-loop pass.
  void (*replayStep)(Engine& engine);
  MeasureWork work;
  ScreenLayout screen;
};

const Edition& currentEdition();
const Edition& classicEdition();  // the first edition

}  // namespace quorvane
