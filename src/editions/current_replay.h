#pragma once

namespace quorvane {

class Engine;

// One measure of the current edition's silent replay, when one is pending:
// advances totalMeasure under the audio lock and shows or blanks the replay
// notice. The last two steps mix once more, which advances the fade-ins one
// extra time.
void replayStep(Engine& engine);

}  // namespace quorvane
