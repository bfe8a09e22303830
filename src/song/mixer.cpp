#include "song/mixer.h"

#include "audio/break_variation.h"

namespace quorvane {

void Mixer::setMixValues(int intRand1, int intRand2) {
  // The first edition's callback mixes at every measure end and reads them.
  AudioLock lock(host_);
  mix_.intRand1 = intRand1;
  mix_.intRand2 = intRand2;
}

void Mixer::reportMixdowns(bool on) {
  report_ = {kNoVariation, 0, 0};
  mix_.report = on ? &report_ : nullptr;
}

void Mixer::mix() noexcept {
  remixLoops(play_, mix_);
}

void Mixer::mixUnheard(bool devicePaused) noexcept {
  if (mix_.report != nullptr || !devicePaused) {
    mix();
    return;
  }
  advanceFades(mix_.slots);
}

}  // namespace quorvane
