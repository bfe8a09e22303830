#pragma once
#include <cstdint>
#include <string_view>

namespace quorvane {

class Engine;

// Sets totalMeasure to the larger of the two stored positions.
void readStartPosition(Engine& engine);

// Moves totalMeasure back by up to the edition's rewind, never below 1, and
// counts the measures to replay silently in preLoadCount. The digit
// positions the replay will need are asked for at once.
void rewindForReplay(Engine& engine);

// The seek keys. The caller has held the device (PauseState::hold); each sets totalMeasure and
// preLoadCount under the audio lock so the replay prepares the measures up to
// where playback resumes. All measure arithmetic wraps at 2^32.
void seekBack(Engine& engine);     // b: the last 32 measures again
void seekForward(Engine& engine);  // n: 64 measures on
void seekRestart(Engine& engine);  // r: the start of the second section
// j: the number typed, read like "%d" (a number beyond the 32-bit range is
// clamped to it); text without a number jumps to the measure playing.
void seekJump(Engine& engine, std::string_view typed);

}  // namespace quorvane
