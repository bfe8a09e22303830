#pragma once
#include <vector>

#include "platform/simd_level.h"

namespace quorvane {

// Every instruction set this processor can run, for tests that compare them.
inline std::vector<SimdLevel> supportedSimdLevels() {
  std::vector<SimdLevel> levels;
  for (SimdLevel level : {SimdLevel::portable, SimdLevel::avx2, SimdLevel::avx512}) {
    if (simdLevelSupported(level)) {
      levels.push_back(level);
    }
  }
  return levels;
}

}  // namespace quorvane
