#pragma once
#include <cstdint>

#include "editions/about_text.h"

namespace quorvane {

class Engine;

// Where an edition puts things on its screen.
struct ScreenLayout {
  int width;
  int height;
  uint32_t videoFlags;
  int fixedLinePitch;  // 0: point size + 2
  int redTint;         // added to the red of text colours
  int inputLine;       // text line of the jump prompt
  int pictureX;        // where the picture's top-left corner lands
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
  ScreenLayout screen;
};

const Edition& currentEdition();

}  // namespace quorvane
