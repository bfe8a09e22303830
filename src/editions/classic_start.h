#pragma once
#include <cstdint>

namespace quorvane {

class Engine;
class SongRandom;

// Draws until a value is not above the number of draws that came before it;
// returns how many draws that took (183 from the generator's initial state).
uint32_t warmUpGenerator(SongRandom& rng);

// The first edition's start once the about screen shows: the warm-up (the
// first draws of the song; no seed comes before the first re-seed of the
// loop), a digit worker asked for the start position as read, and a rewind
// of up to 32 measures. Nothing waits for the worker here.
void startClassicSong(Engine& engine);

}  // namespace quorvane
