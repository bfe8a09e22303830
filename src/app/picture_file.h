#pragma once
#include <SDL.h>

#include <cstdint>

namespace quorvane {

// The picture "graph.bmp" from the working directory, or null when it
// cannot be loaded, as SDL_LoadBMP gives it. A header that claims more
// pixels than the file holds, or a picture larger than any screen needs
// (kMostPictureBytes), counts as one that cannot be loaded: SDL would
// allocate the claimed size first, up to many gigabytes, before it finds the
// end of the file. The caller frees the surface.
// Main thread.
SDL_Surface* loadPicture(const char* path);

inline constexpr uint64_t kMostPictureBytes = uint64_t{256} << 20;

}  // namespace quorvane
