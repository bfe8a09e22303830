/*
 * Forwards to remixLoops; the untyped pointer must hold a non-null Engine.
 */
#include "editions/classic_device_step.h"

#include "song/engine.h"
#include "song/engine_audio.h"

namespace quorvane {

void mixAtMeasureEnd(void* engine) {
  remixLoops(*static_cast<Engine*>(engine));
}

}  // namespace quorvane
