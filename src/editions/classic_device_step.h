#pragma once

namespace quorvane {

// The first edition's step at every measure end, on the audio thread: mixes
// the loop slots into the one measure of the play buffer for the next
// measure, still numbered as the measure that ends. SDL holds the audio lock
// while the callback runs, which keeps the slots still. `engine` is the
// Engine the callback was given.
void mixAtMeasureEnd(void* engine);

}  // namespace quorvane
