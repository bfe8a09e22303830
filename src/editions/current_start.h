#pragma once

namespace quorvane {

class Engine;

// The current edition's start once the about screen shows: rewinds for the
// silent replay, asks the first digit worker for the rewound position, waits
// for it and seeds the generator. Every draw of the song comes after this.
void rewindAndSeed(Engine& engine);

}  // namespace quorvane
