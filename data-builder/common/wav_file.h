#pragma once
#include <string>

#include "stereo_audio.h"

namespace quorvane::data {

// Writes a RIFF WAVE file, PCM 16-bit stereo 44100 Hz. False when the file
// cannot be written.
bool writeWav(const std::string& path, const StereoAudio& audio);

}  // namespace quorvane::data
