// The jump prompt's line input under any keys: the first byte picks the
// capacity, then each two bytes are a key symbol. The line never holds more
// than its capacity, and once ended it takes no more keys.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/line_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t capacity = data[0] % 64;
  quorvane::LineInput line(capacity);
  std::string ended;
  bool hasEnded = false;
  for (size_t at = 1; at + 2 <= size; at += 2) {
    const unsigned symbol = (data[at] | (data[at + 1] << 8)) % SDLK_LAST;
    const quorvane::LineInput::State state = line.key(static_cast<int>(symbol));
    if (line.text().size() > capacity) std::abort();
    if (hasEnded && line.text() != ended) std::abort();
    if (state != quorvane::LineInput::State::typing && !hasEnded) {
      hasEnded = true;
      ended = line.text();
    }
  }
  return 0;
}
