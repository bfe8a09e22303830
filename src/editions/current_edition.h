#pragma once

#include "song/song_notice.h"

namespace quorvane {

// Where the current edition shows its notices, right of the about text.
inline constexpr int kNoticeGrey = 120;

inline constexpr const char* kPiWaitBlank = "                                      ";  // 38
inline constexpr int kPiWaitX = 470;
inline constexpr int kPiWaitLine = 0;

inline constexpr const char* kReplayBlank = "                                              ";  // 46
inline constexpr int kReplayX = 500;
inline constexpr int kReplayLine = 1;

inline constexpr NoticePlace kCurrentPiWait{kNoticeGrey, kPiWaitX, kPiWaitLine, kPiWaitBlank};
inline constexpr NoticePlace kCurrentReplay{kNoticeGrey, kReplayX, kReplayLine, kReplayBlank};

}  // namespace quorvane
