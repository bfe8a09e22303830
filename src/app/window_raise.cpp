#include "app/window_raise.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace quorvane {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// The EWMH request a pager sends: window managers honour it from a pager,
// where they may refuse an application that steals the focus.
constexpr long kSourcePager = 2;

void activate(Display* display, Window window) {
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = kSourcePager;
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XMapRaised(display, window);
  XFlush(display);
}

}  // namespace

void raiseWindow() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  const Window window = info.info.x11.wmwindow != 0 ? info.info.x11.wmwindow : info.info.x11.window;
  if (display == nullptr || window == 0) return;
  if (info.info.x11.lock_func != nullptr) info.info.x11.lock_func();
  activate(display, window);
  if (info.info.x11.unlock_func != nullptr) info.info.x11.unlock_func();
}

#else

void raiseWindow() {}

#endif

}  // namespace quorvane
