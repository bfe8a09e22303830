#include "editions/classic_edition.h"

#include <SDL.h>

#include <iterator>

#include "editions/classic_panel.h"
#include "editions/edition.h"
#include "score/audio_format.h"

namespace quorvane {

namespace {

// drawText's size, used for everything but the panel's numbers.
constexpr int kDrawTextSize = Host::kTextSize;

// The about screen of the first edition: the title, then four rows of prose,
// each padded so that it reads the same wherever it is drawn again.
constexpr AboutRow kClassicAboutRows[] = {
    {0, "QUORVANE                                        "},
    {1, "This program computes the digits of pi one by   "},
    {2, "one and generates house music from their values."},
    {3, "The processor work grows as the digits go on    "},
    {4, "toward infinity, and the song goes on with them."},
};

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
          // The callback mixes at every measure end; there are no loaders.
          .mixdown = MixThread::kCallback,
          .loading = SectionLoading::kInLine,
          .start = SongStart::kWarmUpFirst,
          .mixValues = MixValueDraws::kAtReseed,
          .secondaryDoubled = false,
          // The secondary layers' hits are two thirds of the length the current edition plays.
          .secondaryLengthDivisor = 3,
          // The primary sample cannot change before the next section start.
          .lastPrimaryOffset = 31,
          .piWaitNotice = kClassicNotice,
          .replayNotice = kClassicNotice,
          .replayNoticeBlanked = false,  // the panel's measure line covers it
          .showStatus = drawDiagnosticPanel,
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
          .aboutRowCount = static_cast<int>(std::size(kClassicAboutRows)),
          .clockGrey = kClassicGrey,
          .clockX = 0,
          .clockLine = 10,
          .clockSize = kDrawTextSize,
          // Between the panel's measure line and the picture, small enough
          // that its 15 rows end above the picture's first.
          .stateX = 0,
          .stateLine = 12,
          .stateSize = 12,
          .soundX = 222,
      },
  };
  return edition;
}

}  // namespace quorvane
