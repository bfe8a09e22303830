/*
 * Compares rate, sample format and channel count; a single mismatch makes the format unusable.
 */
#include "app/device_format.h"

#include "score/audio_format.h"

namespace quorvane {

bool formatIsUsable(const SDL_AudioSpec& granted) {
  return granted.freq == kSampleRate && granted.format == AUDIO_S16LSB &&
         granted.channels == kChannels;
}

}  // namespace quorvane
