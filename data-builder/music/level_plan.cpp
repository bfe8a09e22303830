#include "music/level_plan.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "score/arrangement_tables.h"
#include "score/audio_format.h"
#include "score/sample_tables.h"

namespace quorvane::data {
namespace {

// A layer's RMS in the mix, before the sequencer cuts it into hits.
constexpr double kPrimaryLayerRmsDb = -16.0;
constexpr double kSecondaryLayerRmsDb = -16.0;
// Full level: as dense as material gets before it sounds squashed.
constexpr double kFullRmsDb = -7.0;
constexpr double kQuietestRmsDb = -24.0;

double materialRms(double layerRmsDb, int volume) {
  const double tableDb = 20.0 * std::log10(std::max(volume, 1) / double{kFullVolume});
  return std::clamp(layerRmsDb - tableDb, kQuietestRmsDb, kFullRmsDb);
}

// The current edition doubles the secondary layers' hits and plays them
// longer, so held pads and tunes pile up there: several decibels over what
// the first edition plays of the same sample. Those samples are set down, so
// that the two editions sound about equally loud and the sums of the layers
// peak lower. Samples missing here keep their level.
// The alto sax over its pad (4) and the saw arpeggio (6) sound densest of
// all where the mask rows double the secondary hits: over a whole cycle of
// the song they made 30-second blasts and nearly all the mixdown's clipping.
const std::map<int, double> kSecondaryTrimDb = {{1, -3.0}, {2, -4.0}, {3, -4.0},
                                                {4, -6.0}, {5, -4.0}, {6, -3.0},
                                                {7, -2.0}, {8, -2.0}, {10, -3.0}};

double secondaryTrimDb(int number) {
  const auto it = kSecondaryTrimDb.find(number);
  return it == kSecondaryTrimDb.end() ? 0.0 : it->second;
}

}  // namespace

double primaryRmsDb(int number) {
  return materialRms(kPrimaryLayerRmsDb, sampleVolArray[number] - kPrimaryVolumeCut);
}

double secondaryRmsDb(int number) {
  return materialRms(kSecondaryLayerRmsDb, secVolumeArray[number] - kSecondaryVolumeCut) +
         secondaryTrimDb(number);
}

}  // namespace quorvane::data
