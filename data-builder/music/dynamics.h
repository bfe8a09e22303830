#pragma once
#include "common/stereo_audio.h"

namespace quorvane::data {

// The sequencer cuts short hits from anywhere in a sample and plays them at
// the table's modest volumes, so the material is made dense and loud: a hit
// from a soft passage should not vanish beside one from a strike.

// A stereo-linked compressor, the threshold set `thresholdDb` below the
// sample's peak.
void compress(StereoMix& mix, double thresholdDb, double ratio);

// Scales `mix` to an RMS level of `rmsDb` dBFS (1.0 is full scale), then
// rounds off the peaks that stand out softly so that none passes
// `ceilingDb`.
void setLoudness(StereoMix& mix, double rmsDb, double ceilingDb);

}  // namespace quorvane::data
