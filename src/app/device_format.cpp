#include "app/device_format.h"

#include "score/audio_format.h"

namespace quorvane {

// SDL's format word holds the sample's bits in its low byte.
static_assert((AUDIO_S16LSB & 0xFF) / 8 * kChannels == kBytesPerFrame,
              "the device's frames are the song's");

bool formatIsUsable(const SDL_AudioSpec& granted) {
  return granted.freq == kSampleRate && granted.format == AUDIO_S16LSB &&
         granted.channels == kChannels;
}

}  // namespace quorvane
