/*
 * Sizes the wide mix and reverb by samples, two play buffer bytes each.
 */
#include "audio/clean_mix.h"

namespace quorvane {

CleanMix::CleanMix(uint32_t playBufferBytes)
    : wideLoop(playBufferBytes / 2, 0), reverb(playBufferBytes / 2) {}

}  // namespace quorvane
