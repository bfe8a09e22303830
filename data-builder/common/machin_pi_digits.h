#pragma once
#include <vector>

namespace quorvane::data {

// The first `count` hexadecimal digits of pi after the point (2, 4, 3, F,
// 6, A, 8, 8, ...), each 0 to 15. Machin's formula in fixed point; cheap for
// the few thousand digits the picture and the tunes need. The program's own
// digit engine is another library; the builder keeps this small one.
std::vector<int> machinPiDigits(int count);

}  // namespace quorvane::data
