#pragma once
#include "material.h"

namespace quorvane::data {

// Plain tones and noise bursts of the right format and length: quick to make,
// for trying the program before the musical material is in place.
class PlaceholderPrimary : public PrimaryMaterial {
 public:
  StereoAudio primary(int number) const override;
};

class PlaceholderSecondary : public SecondaryMaterial {
 public:
  StereoAudio secondary(int number) const override;
};

class PlaceholderDrumKit : public DrumKitMaterial {
 public:
  StereoAudio drumKit() const override;
};

}  // namespace quorvane::data
