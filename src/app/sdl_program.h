#pragma once

#include "editions/edition.h"

namespace quorvane {

// The whole life of an SDL program: start-up, the main loop, shutdown.
// The arguments and QUORVANE_CLEAN choose the exact or the clean sound.
// Returns the process exit status.
int runProgram(const Edition& edition, int argc, const char* const* argv);

}  // namespace quorvane
