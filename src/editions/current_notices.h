#pragma once

namespace quorvane {

// The texts the song shows while it works, and where. Each is padded so that
// it covers a longer text drawn before it at the same place.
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

}  // namespace quorvane
