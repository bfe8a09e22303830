#pragma once
#include <cstdint>

#include "song/song_notice.h"

namespace quorvane {

// Where the first edition shows its notices and its diagnostic panel: plain
// grey, from the left edge, on the fixed 16-pixel text lines.
inline constexpr int kClassicGrey = 100;
inline constexpr int kClassicNoticeX = 0;
inline constexpr int kClassicNoticeLine = 11;  // shared with the panel's measure line
inline constexpr const char* kClassicNoticeBlank =
    "                                                  ";  // 50
inline constexpr NoticePlace kClassicNotice{kClassicGrey, kClassicNoticeX, kClassicNoticeLine,
                                            kClassicNoticeBlank};

}  // namespace quorvane
