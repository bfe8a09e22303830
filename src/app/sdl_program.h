#pragma once

#include "editions/edition.h"

namespace quorvane {

// The whole life of an SDL program: start-up, the main loop, shutdown.
// Returns the process exit status.
int runProgram(const Edition& edition);

}  // namespace quorvane
