#include <SDL.h>

#include "audio/device_callback.h"
#include "editions/classic_device_step.h"
#include "editions/classic_measure_work.h"
#include "editions/classic_notices.h"
#include "editions/classic_panel.h"
#include "editions/classic_replay.h"
#include "editions/classic_start.h"
#include "editions/edition.h"
#include "score/audio_format.h"

namespace quorvane {

namespace {

constexpr int kDrawTextSize = 14;  // drawText's size, used for everything but the panel's numbers

// The secondary layers' hits are two thirds of the length the current edition plays.
uint32_t twoThirdsOfTwiceTheDraw(int lengthDraw) {
  return (static_cast<uint32_t>(lengthDraw) * 2) / 3;
}

}  // namespace

const Edition& classicEdition() {
  static const Edition edition{
      {
          .deviceSamples = 8192,
          .playBufferBytes = kMeasureBytes,
          .rewindMeasures = 32,
          .secondaryColumns = 4,
          // Offsets fold into the first half of the material.
          .materialDivisor = 2,
          .minimumMaterialBytes = kFoldedMaterialBytes,
          .device = {.measureBytes = wholeBuffer, .atMeasureEnd = mixAtMeasureEnd},
          .startSong = startClassicSong,
          .replayStep = classicReplayStep,
          .work =
              {
                  .mixValues = MixValueDraws::kAtReseed,
                  .beginSection = loadSectionInLine,
                  .secondaryDoubled = false,
                  .secondaryStepLen = twoThirdsOfTwiceTheDraw,
                  // The primary sample cannot change before the next section start.
                  .lastPrimaryOffset = 31,
                  .afterLayers = nullptr,  // the callback mixes; there are no loaders
                  .showStatus = drawDiagnosticPanel,
              },
          .showPiWait = showClassicPiWait,
      },
      "quorvane-classic",
      {
          .width = 500,
          .height = 620,
          .videoFlags = SDL_FULLSCREEN,
          .screenKind = "full-screen mode",
          .screenNeeds = "the display has to offer it",
          .fixedLinePitch = 16,
          .redTint = 0,
          .inputTop = 410,  // line 25
          .pictureX = 25,
          .pictureY = 218,
          .pictureClipWidth = 400,
          .pictureClipHeight = 618,
          .aboutGrey = kClassicGrey,
          .aboutX = 0,
          .aboutSize = kDrawTextSize,
          .aboutRows = kClassicAboutRows,
          .aboutRowCount = kClassicAboutRowCount,
          .clockGrey = kClassicGrey,
          .clockX = 0,
          .clockLine = 10,
          .clockSize = kDrawTextSize,
      },
  };
  return edition;
}

}  // namespace quorvane
