#pragma once

#include "app/mpris_service.h"
#include "app/sdl_host.h"
#include "editions/edition.h"
#include "song/engine.h"

namespace quorvane {

// The main loop of the SDL programs until Escape or the window's close: the
// song's share of each pass, the keys, and the clock every tenth of a second
// unless the user has paused. The media player, when there is one, is served
// between the keys and the clock.
void runMainLoop(Engine& engine, SdlHost& host, const ScreenLayout& layout,
                 MprisService* player = nullptr);

}  // namespace quorvane
