#pragma once
#include "common/stereo_audio.h"

namespace quorvane::data {

// One interface per kind of material the program reads. Implementations may
// be called from several threads at once, one file per call.

// "sample<n>.wav": the primary material of the sections that use number n.
class PrimaryMaterial {
 public:
  virtual ~PrimaryMaterial() = default;
  virtual StereoAudio primary(int number) const = 0;
};

// "sampleb<n>.wav": the secondary material of the sections that use number n.
class SecondaryMaterial {
 public:
  virtual ~SecondaryMaterial() = default;
  virtual StereoAudio secondary(int number) const = 0;
};

// "drum_sample.wav": one sound per half-second cell.
class DrumKitMaterial {
 public:
  virtual ~DrumKitMaterial() = default;
  virtual StereoAudio drumKit() const = 0;
};

}  // namespace quorvane::data
