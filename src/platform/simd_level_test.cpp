#include "platform/simd_level.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

namespace quorvane {
namespace {

// The instruction sets the kernel says this processor has, read from
// /proc/cpuinfo: a view of the machine independent of the compiler's
// __builtin_cpu_supports, which the code asks.
std::set<std::string> kernelCpuFlags() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line)) {
    if (line.rfind("flags", 0) != 0) continue;
    std::istringstream words(line.substr(line.find(':') + 1));
    return {std::istream_iterator<std::string>(words), {}};
  }
  return {};
}

// Each level is supported exactly when the kernel lists what it needs, and
// the best level is the widest of those: a wrong feature name, a missing
// check (AVX2 kernels use FMA) or a wrong order of preference fails here.
TEST(SimdLevel, AgreesWithTheFlagsTheKernelLists) {
#if !defined(__x86_64__) && !defined(__i386__)
  EXPECT_FALSE(simdLevelSupported(SimdLevel::avx2));
  EXPECT_EQ(bestSimdLevel(), SimdLevel::portable);
#else
  const std::set<std::string> flags = kernelCpuFlags();
  if (flags.empty()) GTEST_SKIP() << "no flags line in /proc/cpuinfo";
  const bool avx2 = flags.contains("avx2") && flags.contains("fma");
  const bool avx512 = flags.contains("avx512f");
  EXPECT_TRUE(simdLevelSupported(SimdLevel::portable));
  EXPECT_EQ(simdLevelSupported(SimdLevel::avx2), avx2);
  EXPECT_EQ(simdLevelSupported(SimdLevel::avx512), avx512);
  const SimdLevel expected = avx512 ? SimdLevel::avx512
                             : avx2 ? SimdLevel::avx2
                                    : SimdLevel::portable;
  EXPECT_EQ(bestSimdLevel(), expected) << simdLevelName(bestSimdLevel());
#endif
}

}  // namespace
}  // namespace quorvane
