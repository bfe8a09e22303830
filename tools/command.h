#pragma once
#include <span>
#include <string_view>

namespace quorvane::tool {

// A subcommand gets its own arguments (without the tool and command names)
// and returns the process exit status.
using Arguments = std::span<char*>;

// render and trace: the output is whole, but a sample file could not be
// loaded and its layer was silent, as the program would play it.
inline constexpr int kStatusSampleNotLoaded = 3;

int digitsCommand(Arguments args);
int formatCommand(Arguments args);
int nowCommand(Arguments args);
int renderCommand(Arguments args);
int streamCommand(Arguments args);
int traceCommand(Arguments args);

}  // namespace quorvane::tool
