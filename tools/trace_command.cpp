#include <cstdio>

#include "command.h"

namespace quorvane::tool {

int traceCommand(Arguments) {
  std::fputs("quorvane-tool trace: not available yet\n", stderr);
  return 1;
}

}  // namespace quorvane::tool
