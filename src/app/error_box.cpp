#include "app/error_box.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

namespace quorvane {

namespace {

// xmessage (x11-utils) is a plain X dialog that blocks until a button is
// pressed. It is started without a shell, with the message as one argument,
// so no file name in a message can be taken for a command. The box ends with
// the program, however the program ends: the kernel sends it SIGTERM when
// the thread that opened it, which waits for it until then, is gone.
bool showWithXmessage(const char* message) {
  const char* argv[] = {"xmessage", "-title", message,   "-buttons", "OK:0",
                        "-default", "OK",     "-center", "Error",    nullptr};
  const pid_t program = getpid();
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    // Only async-signal-safe calls between fork and exec.
    if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != program) _exit(1);
    execvp("xmessage", const_cast<char* const*>(argv));
    _exit(127);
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
