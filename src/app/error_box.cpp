#include "app/error_box.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

extern char** environ;

namespace quorvane {

namespace {

// xmessage (x11-utils) is a plain X dialog that blocks until a button is
// pressed. It is started without a shell, with the message as one argument,
// so no file name in a message can be taken for a command.
bool showWithXmessage(const char* message) {
  const char* argv[] = {"xmessage", "-title", message,   "-buttons", "OK:0",
                        "-default", "OK",     "-center", "Error",    nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, "xmessage", nullptr, nullptr, const_cast<char* const*>(argv), environ) !=
      0) {
    return false;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

void showErrorBox(const char* message) {
  if (!showWithXmessage(message)) std::fprintf(stderr, "Error: %s\n", message);
}

}  // namespace quorvane
