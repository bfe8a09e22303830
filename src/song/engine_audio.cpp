/*
 * Connects the engine's state to the device callback and the mixdown, and copies the mixdown's
 * figures into a trace when one is set.
 */
#include "song/engine_audio.h"

#include "audio/device_callback.h"
#include "audio/mixdown.h"
#include "song/engine.h"

namespace quorvane {

void feedDevice(Engine& engine, uint8_t* stream, int len) noexcept {
  fillStream(engine.play, engine.rules.device, &engine, stream, len);
}

void remixLoops(Engine& engine) noexcept {
  MixdownReport report;
  // A null pointer tells the mixdown that nobody wants its figures.
  MixdownReport* wanted = engine.trace != nullptr ? &report : nullptr;
  remixLoops(engine.play, engine.slots, engine.arranger.intRand1, engine.arranger.intRand2, wanted);
  if (wanted == nullptr) return;
  engine.trace->variation = report.variation;
  engine.trace->wraps = report.wraps;
  engine.trace->clips = report.clips;
}

void remixUnheard(Engine& engine) noexcept {
  if (engine.trace != nullptr || !engine.pause.devicePaused()) {
    remixLoops(engine);
    return;
  }
  // The fades still have to move on by one mixdown, or the next full one would find them a step
  // behind.
  advanceFades(engine.slots);
}

}  // namespace quorvane
