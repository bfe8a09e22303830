#pragma once
#include "common/material.h"

namespace quorvane::data {

// The synthesised drum kit: kicks, snares and claps, hi-hats, shakers and
// tambourines, hand drums, bells and effects, rides, each in the cells where
// the drum voices look for its kind, and textures in the free stretch.
class SynthDrumKit : public DrumKitMaterial {
 public:
  StereoAudio drumKit() const override;
};

}  // namespace quorvane::data
