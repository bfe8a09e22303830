#include "editions/edition.h"

#include "audio/audio_format.h"

namespace quorvane {

const Edition& currentEdition() {
  static const Edition edition{
      .programName = "quorvane",
      .deviceSamples = 4192,
      .playBufferBytes = 2 * kMeasureBytes,
      .rewindMeasures = 64,
      .secondaryColumns = 5,
      .materialDivisor = 1,
      .minimumMaterialBytes = 3 * kMeasureBytes,
  };
  return edition;
}

}  // namespace quorvane
