#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "command.h"
#include "editions/edition.h"

namespace quorvane::tool {

// What render and trace are asked to play: the song as `quorvane` would play
// it in `dataDirectory` with both position files holding `start`.
struct SongOptions {
  std::string dataDirectory;
  int32_t start = 1;
  uint32_t measures = 0;
  std::string outputPath;  // render only
  const Edition* edition = nullptr;
};

enum class OutputOption { kRequired, kNotAccepted };

// Parses --data DIR --start T --measures K [--out FILE] [--edition NAME].
// Prints what is wrong (prefixed with the command) and returns nothing when
// the arguments do not describe a song to play.
std::optional<SongOptions> parseSongOptions(Arguments args, const char* command,
                                            OutputOption output);

}  // namespace quorvane::tool
