#include "editions/edition.h"

#include "audio/audio_format.h"
#include "audio/device_callback.h"
#include "shell/measure_arranger.h"
#include "shell/seed_handoff.h"
#include "shell/song_driver.h"
#include "shell/song_notices.h"
#include "shell/song_position.h"

namespace quorvane {

namespace {

uint32_t twiceTheDraw(int lengthDraw) {
  return static_cast<uint32_t>(lengthDraw) * 2;
}

}  // namespace

const Edition& currentEdition() {
  static const Edition edition{
      .programName = "quorvane",
      .deviceSamples = 4192,
      .playBufferBytes = 2 * kMeasureBytes,
      .rewindMeasures = 64,
      .secondaryColumns = 5,
      .materialDivisor = 1,
      .minimumMaterialBytes = 3 * kMeasureBytes,
      .fillStream = fillStream,
      .startSong = rewindAndSeed,
      .replayStep = replayStep,
      .work =
          {
              .mixValuesEveryMeasure = true,
              .beginSection = takeOverLoadedSection,
              .reseed = handOffSeed,
              .secondaryDoubled = true,
              .secondaryStepLen = twiceTheDraw,
              // Slot 7 keeps its layer through offset 31, while the primary loader runs.
              .lastPrimaryOffset = 30,
              .afterLayers = mixAndStartLoaders,
              .showStatus = drawStatusLine,
          },
      .screen =
          {
              .width = 850,
              .height = 520,
              .videoFlags = 0,
              .screenKind = "window",
              .screenNeeds = "a graphical display is needed",
              .fixedLinePitch = 0,
              .redTint = 15,
              // The prompt's own line 32 lies below the window; 31 is the last visible one.
              .inputLine = 31,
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
              .piWait = {kNoticeGrey, kPiWaitX, kPiWaitLine, kPiWaitBlank},
          },
  };
  return edition;
}

}  // namespace quorvane
