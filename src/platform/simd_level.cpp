/*
 * Asks the processor at run time which vector levels it can execute, and keeps the widest answer
 * for the rest of the process.
 */
#include "platform/simd_level.h"

namespace quorvane {

bool simdLevelSupported(SimdLevel level) {
#if defined(__x86_64__) || defined(__i386__)
  switch (level) {
    case SimdLevel::portable:
      return true;
    case SimdLevel::avx2:
      // FMA has its own feature bit, so AVX2 alone does not prove that fused multiply-adds will
      // run.
      return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    case SimdLevel::avx512:
      return __builtin_cpu_supports("avx512f");
  }
  return false;
#else
  return level == SimdLevel::portable;
#endif
}

SimdLevel bestSimdLevel() {
  // Tested widest first; a function-local static is initialised once, even if several threads make
  // the first call.
  static const SimdLevel best = simdLevelSupported(SimdLevel::avx512) ? SimdLevel::avx512
                                : simdLevelSupported(SimdLevel::avx2) ? SimdLevel::avx2
                                                                      : SimdLevel::portable;
  return best;
}

const char* simdLevelName(SimdLevel level) {
  switch (level) {
    case SimdLevel::portable:
      return "portable";
    case SimdLevel::avx2:
      return "avx2";
    case SimdLevel::avx512:
      return "avx512";
  }
  return "unknown";
}

}  // namespace quorvane
