#pragma once

#include "app/sdl_host.h"
#include "editions/edition.h"
#include "song/engine.h"

namespace quorvane {

// The main loop of the SDL programs until Escape or the window's close: the
// song's share of each pass, the keys, and the clock every tenth of a second
// unless the user has paused.
void runMainLoop(Engine& engine, SdlHost& host, const ScreenLayout& layout);

}  // namespace quorvane
