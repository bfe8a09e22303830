#include <cstdio>

#include "command.h"

namespace quorvane::tool {

int renderCommand(Arguments) {
  std::fputs("quorvane-tool render: not available yet\n", stderr);
  return 1;
}

}  // namespace quorvane::tool
