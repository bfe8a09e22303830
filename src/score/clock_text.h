#pragma once
#include <cstdint>
#include <string>

namespace quorvane {

// The elapsed song time, "0001h 00m 00s    ", from the measure playing and the
// bytes of it already played.
// Any thread.
std::string clockText(uint32_t totalMeasure, uint32_t loopPos);

}  // namespace quorvane
