/*
 * Formats the shown seed's position and digits, then draws the line and flips once per call.
 */
#include "editions/current_status_line.h"

#include <cstdio>

#include "editions/current_notices.h"
#include "song/engine.h"

namespace quorvane {

void drawStatusLine(Engine& engine, uint32_t) {
  char line[320];
  // Text longer than 319 characters is cut, and the line stays terminated.
  std::snprintf(line, sizeof line, kStatusFormat, static_cast<int>(engine.shownSeed.piPos),
                engine.shownSeed.shownDigits);
  engine.host.drawText(line, kNoticeGrey, kStatusX, kStatusLine, Host::kTextSize);
  engine.host.flip();
}

}  // namespace quorvane
