#pragma once

#include "song/host.h"

namespace quorvane {

// A notice drawn with drawText, and the spaces that blank it.
struct NoticePlace {
  int grey;
  int x;
  int line;
  const char* blank;
};

// Draws `text` at the notice's place, or its blank when text is null, and flips.
void showNotice(Host& host, const NoticePlace& place, const char* text);

}  // namespace quorvane
