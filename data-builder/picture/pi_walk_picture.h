#pragma once
#include "picture/bmp_file.h"

namespace quorvane::data {

// The about screen's picture: the hexadecimal digits of pi as a walk, each
// digit turning the pen to one of sixteen compass directions, coloured along
// its way, with the first digits written underneath. The walk fills the
// part that both program windows show (the top-left 370 x 402 pixels); the
// picture is 400 x 618 so that a larger window finds it complete.
Picture piWalkPicture();

inline constexpr int kPictureWidth = 400;
inline constexpr int kPictureHeight = 618;
inline constexpr int kVisibleWidth = 370;
inline constexpr int kVisibleHeight = 402;

}  // namespace quorvane::data
