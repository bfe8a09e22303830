#pragma once
#include <cstdint>

namespace quorvane {

class Engine;

// The current edition's steps of the per-measure work, for its Edition.

// Section start: waits for both loaders, with the device held meanwhile,
// then takes over their material.
void takeOverLoadedSection(Engine& engine, uint32_t m);

// Mixes the slots into the half of the play buffer that plays next, then
// starts the loader due at this offset.
void mixAndStartLoaders(Engine& engine, uint32_t m);

}  // namespace quorvane
