/*
 * Routes a block to the kernel of the requested SIMD level, without checking processor support.
 */
#include "pidigits/fast_expm.h"

#include "pidigits/fast_expm_kernels.h"

namespace quorvane {

void expmBlock(SimdLevel level, const int32_t* p, const double* a, double* t, double* u,
               size_t count, FractionPair& side) {
  switch (level) {
    case SimdLevel::avx512:
      expm_kernels::expmBlockAvx512(p, a, t, u, count, side);
      return;
    case SimdLevel::avx2:
      expm_kernels::expmBlockAvx2(p, a, t, u, count, side);
      return;
    // Leaves the switch, so a level matching no case also reaches the portable kernel.
    case SimdLevel::portable:
      break;
  }
  expm_kernels::expmBlockPortable(p, a, t, u, count, side);
}

}  // namespace quorvane
