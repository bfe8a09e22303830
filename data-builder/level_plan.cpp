#include "level_plan.h"

#include <algorithm>
#include <cmath>

#include "audio/sample_tables.h"
#include "shell/arrangement_tables.h"

namespace quorvane::data {
namespace {

constexpr double kUnityVolume = 128.0;
constexpr int kPrimaryVolumeCut = 10;  // even measures; odd ones play a tenth of it
constexpr int kSecondaryVolumeCut = 20;
constexpr double kPrimaryLayerPeakDb = -24.0;    // a loud primary layer in the mix
constexpr double kSecondaryLayerPeakDb = -23.0;  // a secondary layer in the mix
constexpr double kPrimaryCeilingDb = -8.0;       // up to 27 layers and a reverb that wraps
constexpr double kSecondaryCeilingDb = -1.0;
constexpr double kFloorDb = -18.0;

double materialPeak(double layerPeakDb, int volume, double ceilingDb) {
  const double tableDb = 20.0 * std::log10(std::max(volume, 1) / kUnityVolume);
  return std::clamp(layerPeakDb - tableDb, kFloorDb, ceilingDb);
}

}  // namespace

double primaryPeakDb(int number) {
  return materialPeak(kPrimaryLayerPeakDb, sampleVolArray[number] - kPrimaryVolumeCut,
                      kPrimaryCeilingDb);
}

double secondaryPeakDb(int number) {
  return materialPeak(kSecondaryLayerPeakDb, secVolumeArray[number] - kSecondaryVolumeCut,
                      kSecondaryCeilingDb);
}

}  // namespace quorvane::data
