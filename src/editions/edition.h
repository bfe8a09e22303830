#pragma once
#include <cstdint>

#include "song/edition_rules.h"

namespace quorvane {

// A row of the about screen: its text line and what it says.
struct AboutRow {
  int line;
  const char* text;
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
  int inputTop;             // pixel row of the jump prompt's top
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
  // The player's state line (a pause, the sleep timer's time left), in the
  // clock's grey; the clean sound, when it plays, on the same line from
  // soundX, which stands clear of the longest of them.
  int stateX;
  int stateLine;
  int stateSize;
  int soundX;
};

// The seam between the two programs built from this tree: the song's rules
// (values, see EditionRules), the program's name and its screen.
// Everything the editions do differently is chosen here; the rest of the
// code asks the edition instead of testing which program it is.
struct Edition : EditionRules {
  const char* programName;
  ScreenLayout screen;
};

const Edition& currentEdition();
const Edition& classicEdition();  // the first edition

}  // namespace quorvane
