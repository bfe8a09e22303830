#pragma once

#include "editions/notice.h"
#include "song/host.h"

namespace quorvane {

// Where the first edition shows its notices and its diagnostic panel: plain
// grey, from the left edge, on the fixed 16-pixel text lines. The texts are
// the current edition's.
inline constexpr int kClassicGrey = 100;
inline constexpr int kClassicNoticeX = 0;
inline constexpr int kClassicNoticeLine = 11;  // shared with the panel's measure line
inline constexpr const char* kClassicNoticeBlank =
    "                                                  ";  // 50
inline constexpr NoticePlace kClassicNotice{kClassicGrey, kClassicNoticeX, kClassicNoticeLine,
                                            kClassicNoticeBlank};

// The pi-wait notice, or its blank, at the first edition's notice place.
void showClassicPiWait(Host& host, bool waiting);

}  // namespace quorvane
