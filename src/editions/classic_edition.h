#pragma once
#include <cstdint>

#include "editions/notice.h"

namespace quorvane {

class SongRandom;

// Where the first edition shows its notices and its diagnostic panel: plain
// grey, from the left edge, on the fixed 16-pixel text lines.
inline constexpr int kClassicGrey = 100;
inline constexpr int kClassicNoticeX = 0;
inline constexpr int kClassicNoticeLine = 11;  // shared with the panel's measure line
inline constexpr const char* kClassicNoticeBlank =
    "                                                  ";  // 50
inline constexpr NoticePlace kClassicNotice{kClassicGrey, kClassicNoticeX, kClassicNoticeLine,
                                            kClassicNoticeBlank};

// Draws until a value is not above the number of draws that came before it;
// returns how many draws that took (183 from the generator's initial state).
// The first edition's start begins with it.
uint32_t warmUpGenerator(SongRandom& rng);

}  // namespace quorvane
