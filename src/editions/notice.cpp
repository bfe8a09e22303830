/*
 * Null text selects the place's own blank, so a caller erases a notice without supplying spaces.
 */
#include "editions/notice.h"

namespace quorvane {

void showNotice(Host& host, const NoticePlace& place, const char* text) {
  host.drawText(text != nullptr ? text : place.blank, place.grey, place.x, place.line,
                Host::kTextSize);
  host.flip();
}

}  // namespace quorvane
