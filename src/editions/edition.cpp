/*
 * Supplies the current edition's rules and screen layout as one constant table. Code that holds
 * the Edition reads its sizes and places from there and reaches behaviour through hooks such as
 * fillStream, so a changed value here takes effect wherever the edition is asked.
 */
#include "editions/edition.h"

#include "audio/audio_format.h"
#include "audio/device_callback.h"

namespace quorvane {

const Edition& currentEdition() {
  // Built on the first call and shared by later ones, so the returned reference stays valid while
  // the program runs.
  static const Edition edition{
      .programName = "quorvane",
      .deviceSamples = 4192,
      .playBufferBytes = 2 * kMeasureBytes,
      .rewindMeasures = 64,
      .secondaryColumns = 5,
      .materialDivisor = 1,
      .minimumMaterialBytes = 3 * kMeasureBytes,
      .fillStream = fillStream,
      .screen =
          {
              .width = 850,
              .height = 520,
              .videoFlags = 0,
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
          },
  };
  return edition;
}

}  // namespace quorvane
