#pragma once

#include "editions/notice.h"
#include "song/host.h"

namespace quorvane {

// The texts the song shows while it works, and where the current edition
// shows them. Each is padded so that it covers a longer text drawn before it
// at the same place.
inline constexpr int kNoticeGrey = 120;

inline constexpr const char* kPiWaitNotice = "Calculating next pi digits...                 ";
inline constexpr const char* kPiWaitBlank = "                                      ";  // 38
inline constexpr int kPiWaitX = 470;
inline constexpr int kPiWaitLine = 0;

inline constexpr const char* kReplayNotice = "Calculating previous playback position...     ";
inline constexpr const char* kReplayBlank = "                                              ";  // 46
inline constexpr int kReplayX = 500;
inline constexpr int kReplayLine = 1;

inline constexpr const char* kStatusFormat = "pi decimal place: %d   pi digits:0x%s     ";
inline constexpr int kStatusX = 489;
inline constexpr int kStatusLine = 4;

inline constexpr NoticePlace kCurrentPiWait{kNoticeGrey, kPiWaitX, kPiWaitLine, kPiWaitBlank};
inline constexpr NoticePlace kCurrentReplay{kNoticeGrey, kReplayX, kReplayLine, kReplayBlank};

// The pi-wait notice, or its blank, at the current edition's place.
void showCurrentPiWait(Host& host, bool waiting);

}  // namespace quorvane
