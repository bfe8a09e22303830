#pragma once

namespace quorvane {

// Lets the desktop blank the screen and lock it while the music plays, as it
// does for any music player: SDL keeps the screen saver off by default, as
// games want. A user who sets SDL_VIDEO_ALLOW_SCREENSAVER keeps that choice.
// Call before the window opens.
void allowScreenSaver();

}  // namespace quorvane
