#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane {

// The listener's volume, from 0 (silence) to 1 (the song's own level, the
// bytes of render untouched). Pure values.

// Anything below 0 is silence, above 1 full volume; not a number is left as it was.
double clampedVolume(double asked, double current);
// The keys step by tenths, from the nearest tenth.
double steppedVolume(double volume, int tenths);
// The device callback's gain in 1/65536ths.
uint32_t gainOf(double volume);
double volumeOfGain(uint32_t gain);

// Where the volume is kept, in the working directory beside the position files.
inline constexpr const char* kVolumeFile = "volume.txt";

// The volume file: a number from 0 to 1 on a line; anything else is no volume.
std::optional<double> parseVolume(std::string_view text);
std::string volumeText(double volume);

}  // namespace quorvane
