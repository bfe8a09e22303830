/*
 * Turns the waiting flag into a text or null, which showNotice draws as the blank.
 */
#include "editions/current_notices.h"

namespace quorvane {

void showCurrentPiWait(Host& host, bool waiting) {
  showNotice(host, kCurrentPiWait, waiting ? kPiWaitNotice : nullptr);
}

}  // namespace quorvane
