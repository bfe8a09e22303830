/*
 * Releases the slots' malloc buffers; free ignores an empty slot's null.
 */
#include "audio/loop_slot.h"

#include <cstdlib>

namespace quorvane {

LoopSlots::~LoopSlots() {
  for (LoopSlot& slot : sounds) std::free(slot.buffer);
}

}  // namespace quorvane
