#include "app/screen_saver.h"

#include <cstdlib>

namespace quorvane {

void allowScreenSaver() {
  // SDL reads it as a hint when the video subsystem starts.
  setenv("SDL_VIDEO_ALLOW_SCREENSAVER", "1", 0);
}

}  // namespace quorvane
