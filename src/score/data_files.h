#pragma once
#include <string>

namespace quorvane {

// The files of the data directory, as the program asks for them and the data
// builder writes them.
inline constexpr const char* kPrimaryFileFormat = "sample%d.wav";     // by primary sample number
inline constexpr const char* kSecondaryFileFormat = "sampleb%d.wav";  // by secondary sample number
inline constexpr const char* kDrumKitFile = "drum_sample.wav";
inline constexpr const char* kPictureFile = "graph.bmp";
inline constexpr const char* kFontFile = "vera.ttf";

// The name of sample `number` in one of the formats above.
std::string sampleFileName(const char* format, int number);

}  // namespace quorvane
