#pragma once
#include "common/stereo_audio.h"

namespace quorvane::data {

// The sequencer starts and stops hits of the tonal material without fades.
// These keep the edges small and masked.

// Lifts the presence band, which hides the clicks a cut makes, and takes out
// the offset some sound-font voices leave.
void shapeTonalSpectrum(StereoMix& mix);

// Takes out the offset that compression and the rounding of peaks leave in
// lopsided waveforms (an offset turns every cut into a step), then lowers
// the whole mix by the little it takes to keep its peaks under `ceilingDb`.
void removeOffset(StereoMix& mix, double ceilingDb);

}  // namespace quorvane::data
