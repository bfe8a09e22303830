#pragma once
#include "common/material.h"

namespace quorvane::data {

// Primary samples: classic house chords with their bass, in the key of the
// sections that use them, played by FluidSynth on the General MIDI sounds.
class MusicalPrimary : public PrimaryMaterial {
 public:
  StereoAudio primary(int number) const override;
};

// Secondary samples: pads, choirs, arpeggios and tunes in the key of their
// row of the song, played by FluidSynth.
class MusicalSecondary : public SecondaryMaterial {
 public:
  StereoAudio secondary(int number) const override;
};

// Length of every sample: 24 bars at 120 BPM. Long material keeps the layers
// that step far through it busy to the end of the measure.
inline constexpr int kSampleBars = 24;

}  // namespace quorvane::data
