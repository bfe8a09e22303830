#include <cstdio>

#include "command.h"

namespace quorvane::tool {

int digitsCommand(Arguments) {
  std::fputs("quorvane-tool digits: not available yet\n", stderr);
  return 1;
}

}  // namespace quorvane::tool
