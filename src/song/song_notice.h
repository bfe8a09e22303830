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

// The texts the song shows while it works, in both editions. Each is padded
// so that it covers a longer text drawn before it at the same place.
inline constexpr const char* kPiWaitNotice = "Calculating next pi digits...                 ";
inline constexpr const char* kReplayNotice = "Calculating previous playback position...     ";

// Draws `text` at the notice's place, or its blank when text is null, and flips.
inline void showNotice(Host& host, const NoticePlace& place, const char* text) {
  host.drawText(text != nullptr ? text : place.blank, place.grey, place.x, place.line,
                Host::kTextSize);
  host.flip();
}

}  // namespace quorvane
