#include "app/software_presentation.h"

#include <cstdlib>

namespace quorvane {

void preferSoftwarePresentation() {
  constexpr int kKeepUsersValue = 0;
  // The renderer that scales the surface into the window.
  setenv("SDL_RENDER_DRIVER", "software", kKeepUsersValue);
  // The window's own pixels, which SDL would otherwise also keep in a texture.
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", kKeepUsersValue);
}

}  // namespace quorvane
