#include "level_plan.h"

#include <algorithm>
#include <cmath>

#include "score/arrangement_tables.h"
#include "score/sample_tables.h"

namespace quorvane::data {
namespace {

constexpr double kUnityVolume = 128.0;
constexpr int kPrimaryVolumeCut = 10;  // even measures; odd ones play a tenth of it
constexpr int kSecondaryVolumeCut = 20;
// A layer's RMS in the mix, before the sequencer cuts it into hits.
constexpr double kPrimaryLayerRmsDb = -16.0;
constexpr double kSecondaryLayerRmsDb = -16.0;
// Full level: as dense as material gets before it sounds squashed.
constexpr double kFullRmsDb = -7.0;
constexpr double kQuietestRmsDb = -24.0;

double materialRms(double layerRmsDb, int volume) {
  const double tableDb = 20.0 * std::log10(std::max(volume, 1) / kUnityVolume);
  return std::clamp(layerRmsDb - tableDb, kQuietestRmsDb, kFullRmsDb);
}

}  // namespace

double primaryRmsDb(int number) {
  return materialRms(kPrimaryLayerRmsDb, sampleVolArray[number] - kPrimaryVolumeCut);
}

double secondaryRmsDb(int number) {
  return materialRms(kSecondaryLayerRmsDb, secVolumeArray[number] - kSecondaryVolumeCut);
}

}  // namespace quorvane::data
