#pragma once

#include "app/mpris_service.h"
#include "app/sdl_host.h"
#include "editions/edition.h"
#include "song/engine.h"

namespace quorvane {

// The main loop of the SDL programs until Escape, the window's close or the
// media player's Quit: the song's share of each pass, the keys, the media
// player when there is one, the jump prompt while it is open, and the clock
// unless the user has paused. Keys and the media player's calls become the
// same commands, obeyed in the same place of the pass.
// `sleepMinutes` (0: none) sets the sleep timer at the start.
void runMainLoop(Engine& engine, SdlHost& host, const ScreenLayout& layout, double sleepMinutes,
                 MprisService* player = nullptr);

}  // namespace quorvane
