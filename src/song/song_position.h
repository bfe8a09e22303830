#pragma once
#include <cstdint>
#include <string_view>

namespace quorvane {

class Engine;

// Moves totalMeasure back by up to the edition's rewind, never below 1, and
// counts the measures to replay silently in preLoadCount. The digit
// positions the replay will need are asked for at once.
// Main thread.
void rewindForReplay(Engine& engine);

// Before the start-up: asks for the digit positions of the replay that
// rewindForReplay will begin at totalMeasure, so that they are computed while
// the program opens its window and loads its samples.
// Main thread.
void askStartReplayDigits(Engine& engine);

// The seek keys. Each holds the device and ends a pause by the user (the
// replay's end starts the sound), then sets totalMeasure and preLoadCount
// under the audio lock so the replay prepares the measures up to where
// playback resumes, and asks early for the digits of every hand-off of the
// replay, as the start-up does. All measure arithmetic wraps at 2^32.
// Main thread.
void seekBack(Engine& engine);     // b: the last 32 measures again
void seekForward(Engine& engine);  // n: 64 measures on
void seekRestart(Engine& engine);  // r: the start of the second section
// j: the number typed, from -2147483648 (a negative number counts back from
// the song's end at 2^32) to 4294967295, a number beyond clamped to that
// range; text without a number jumps to the measure playing.
// Main thread.
void seekJump(Engine& engine, std::string_view typed);
// The jump to a measure chosen by the program (the media player's seeks),
// as j makes it.
// Main thread.
void seekTo(Engine& engine, uint32_t measure);

}  // namespace quorvane
