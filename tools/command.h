#pragma once
#include <span>
#include <string_view>

namespace quorvane::tool {

// A subcommand gets its own arguments (without the tool and command names)
// and returns the process exit status.
using Arguments = std::span<char*>;

int digitsCommand(Arguments args);
int formatCommand(Arguments args);
int nowCommand(Arguments args);
int renderCommand(Arguments args);
int streamCommand(Arguments args);
int traceCommand(Arguments args);

}  // namespace quorvane::tool
