#pragma once

namespace quorvane {

// Brings the program's window in front of the others and asks the window
// manager to give it the focus. SDL 1.2 has no call for it; on X11 the window
// is reached through SDL's window manager info. Elsewhere it does nothing.
void raiseWindow();

}  // namespace quorvane
