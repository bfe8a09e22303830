#pragma once

namespace quorvane {

class Engine;

// One measure of the first edition's silent replay: shows the notice, moves
// to the next measure and mixes the slots into the play buffer, both under
// the audio lock, then counts the step. The notice stays until the panel's
// measure line covers it.
void classicReplayStep(Engine& engine);

}  // namespace quorvane
