#pragma once

namespace quorvane {

// Keeps the window's presentation off OpenGL: the SDL 1.2 layer would scale
// and show our 2D surface through an OpenGL renderer, which on a machine
// without a graphics card is a software rasteriser with threads of its own,
// costing more than the music. Call before SDL_Init; a user's own choice in
// the environment is kept. Full-screen scaling and centring stay with SDL's
// software renderer.
void preferSoftwarePresentation();

}  // namespace quorvane
