// The "%d" reading of measure numbers: fed a character at a time or as a
// whole text it settles on the same value, always within the saturation.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "song/measure_number.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<int64_t> whole = quorvane::scanDecimal(text);

  quorvane::DecimalScanner scanner;
  size_t fed = 0;
  while (fed < size && scanner.feed(text[fed])) ++fed;
  if (scanner.value() != whole) std::abort();
  if (whole && (*whole > quorvane::DecimalScanner::kSaturation ||
                *whole < -quorvane::DecimalScanner::kSaturation)) {
    std::abort();
  }
  const std::optional<int32_t> narrow = quorvane::fitsInt32(whole);
  if (narrow && *narrow != *whole) std::abort();
  return 0;
}
