// The X server's screen saver for the end-to-end tests:
//   screen_saver_state set SECONDS   sets its timeout
//   screen_saver_state               prints "on" while it is active, else "off"
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "screen_saver_state: cannot open the display\n");
    return 2;
  }
  int status = 0;
  if (argc == 3 && std::strcmp(argv[1], "set") == 0) {
    XSetScreenSaver(display, std::atoi(argv[2]), 0, DefaultBlanking, DefaultExposures);
    XSync(display, False);
  } else {
    int eventBase = 0;
    int errorBase = 0;
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    if (info == nullptr || !XScreenSaverQueryExtension(display, &eventBase, &errorBase) ||
        !XScreenSaverQueryInfo(display, DefaultRootWindow(display), info)) {
      std::fprintf(stderr, "screen_saver_state: the server has no screen saver extension\n");
      status = 2;
    } else {
      std::printf("%s\n", info->state == ScreenSaverOn ? "on" : "off");
    }
    XFree(info);
  }
  XCloseDisplay(display);
  return status;
}
