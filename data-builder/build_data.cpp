#include <chrono>
#include <cstdio>
#include <exception>

#include "data_directory.h"
#include "data_manifest.h"
#include "drums/drum_kit_material.h"
#include "music/musical_material.h"

namespace {

constexpr int kThreads = 2;

}  // namespace

// Writes the program's data directory, and the manifest of what is in it
// when a path for one is given: quorvane-data DIRECTORY [MANIFEST]
int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: quorvane-data DIRECTORY [MANIFEST]\n");
    return 2;
  }
  using namespace quorvane::data;
  // A material that cannot be made (no sound font) or a plan that names no
  // sample throws; it is told as the builder's error, not left to terminate.
  try {
    const auto start = std::chrono::steady_clock::now();
    const MusicalPrimary primary;
    const MusicalSecondary secondary;
    const SynthDrumKit kit;
    if (!writeDataDirectory(argv[1], {primary, secondary, kit}, kThreads)) return 1;
    if (argc == 3 && !writeDataManifest(argv[2])) return 1;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("quorvane-data: wrote %s in %.1f s\n", argv[1], took.count());
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "quorvane-data: %s\n", error.what());
    return 1;
  }
}
