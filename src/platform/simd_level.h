#pragma once

namespace quorvane {

// Instruction sets the fast digit arithmetic can use, chosen at run time.
enum class SimdLevel { portable, avx2, avx512 };

// Whether this processor can run the given level.
bool simdLevelSupported(SimdLevel level);

// The widest level this processor supports.
SimdLevel bestSimdLevel();

const char* simdLevelName(SimdLevel level);

}  // namespace quorvane
