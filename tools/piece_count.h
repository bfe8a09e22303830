#pragma once
#include "song_options.h"

namespace quorvane::tool {

// How many pieces a render or trace is cut into when --jobs does not say:
// the processors this process may use (one for every two deep in the song,
// where a piece's digits keep a second one busy), no more than the free
// memory holds, and none so short that its start-up outweighs it.
// Any thread.
unsigned defaultJobs(const SongOptions& options);

}  // namespace quorvane::tool
