/*
 * Passes a null text once the wait ends, which selects the blank.
 */
#include "editions/classic_notices.h"

#include "editions/current_notices.h"

namespace quorvane {

void showClassicPiWait(Host& host, bool waiting) {
  showNotice(host, kClassicNotice, waiting ? kPiWaitNotice : nullptr);
}

}  // namespace quorvane
