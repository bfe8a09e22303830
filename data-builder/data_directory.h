#pragma once
#include <string>

#include "common/material.h"

namespace quorvane::data {

struct MaterialSet {
  const PrimaryMaterial& primary;
  const SecondaryMaterial& secondary;
  const DrumKitMaterial& drumKit;
};

// Writes the picture, the drum kit and every sample file into `directory`,
// spreading the files over `threads` threads. False, after a message on
// stderr, when a file cannot be written. What a material throws as it is
// made (a sound font that cannot be loaded) stops the other files and is
// thrown on to the caller.
bool writeDataDirectory(const std::string& directory, const MaterialSet& materials, int threads);

}  // namespace quorvane::data
