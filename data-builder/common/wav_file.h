#pragma once
#include <string>

#include "common/stereo_audio.h"

namespace quorvane::data {

// Writes a RIFF WAVE file in the program's format (16-bit PCM, kChannels,
// kSampleRate). False when the file cannot be written.
bool writeWav(const std::string& path, const StereoAudio& audio);

}  // namespace quorvane::data
