#include "audio/device_callback.h"
#include "editions/current_measure_work.h"
#include "editions/current_notices.h"
#include "editions/current_replay.h"
#include "editions/current_start.h"
#include "editions/current_status_line.h"
#include "editions/edition.h"
#include "score/audio_format.h"

namespace quorvane {

namespace {

uint32_t twiceTheDraw(int lengthDraw) {
  return static_cast<uint32_t>(lengthDraw) * 2;
}

}  // namespace

const Edition& currentEdition() {
  static const Edition edition{
      {
          .deviceSamples = 4192,
          .playBufferBytes = 2 * kMeasureBytes,
          .rewindMeasures = 64,
          .secondaryColumns = 5,
          .materialDivisor = 1,
          .minimumMaterialBytes = 3 * kMeasureBytes,
          .device = {.measureBytes = preparedHalf, .atMeasureEnd = nullptr},
          .startSong = rewindAndSeed,
          .replayStep = replayStep,
          .work =
              {
                  .mixValues = MixValueDraws::kEveryMeasure,
                  .beginSection = takeOverLoadedSection,
                  .secondaryDoubled = true,
                  .secondaryStepLen = twiceTheDraw,
                  // Slot 7 keeps its layer through offset 31, while the primary loader runs.
                  .lastPrimaryOffset = 30,
                  .afterLayers = mixAndStartLoaders,
                  .showStatus = drawStatusLine,
              },
          .showPiWait = showCurrentPiWait,
      },
      "quorvane",
      {
          .width = 850,
          .height = 520,
          .videoFlags = 0,
          .screenKind = "window",
          .screenNeeds = "a graphical display is needed",
          .fixedLinePitch = 0,
          .redTint = 15,
          // The prompt's 17 rows end just inside the window, below the about
          // text's last row (478 to 496).
          .inputTop = 502,
          .pictureX = 480,
          .pictureY = 118,
          .pictureClipWidth = 900,
          .pictureClipHeight = 900,
          .aboutGrey = 120,
          .aboutX = 8,
          .aboutSize = 16,
          .aboutRows = kCurrentAboutRows,
          .aboutRowCount = kCurrentAboutRowCount,
          .clockGrey = 120,
          .clockX = 470,
          .clockLine = 0,
          .clockSize = 45,
      },
  };
  return edition;
}

}  // namespace quorvane
