#include "app/text.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

TEST(TextPlacement, PitchIsPointSizePlusTwo) {
  struct Case {
    int x, line, size, left, top;
  } cases[] = {
      {8, 3, 16, 18, 64},     // about screen row
      {470, 0, 14, 480, 10},  // clock and pi-wait notice
      {489, 4, 14, 499, 74},  // status line
      {500, 1, 14, 510, 26},  // replay notice
      {470, 0, 45, 480, 10}, {8, 26, 16, 18, 478},
  };
  for (const Case& c : cases) {
    const TextPlacement at = placeText(TextStyle{}, c.x, c.line, c.size);
    EXPECT_EQ(at.left, c.left);
    EXPECT_EQ(at.top, c.top);
  }
}

TEST(TextPlacement, FixedPitchIgnoresSize) {
  const TextStyle fixed{.fixedLinePitch = 16, .redTint = 0, .inputTop = 410};
  EXPECT_EQ(placeText(fixed, 340, 3, 100).top, 58);
  EXPECT_EQ(placeText(fixed, 0, 25, 14).top, 410);
}

TEST(TextColour, RedIsTintedModulo256) {
  const SDL_Color grey120 = textColour(TextStyle{}, 120);
  EXPECT_EQ(grey120.r, 135);
  EXPECT_EQ(grey120.g, 120);
  EXPECT_EQ(grey120.b, 120);
  EXPECT_EQ(textColour(TextStyle{}, 250).r, 9);
}

}  // namespace
}  // namespace quorvane
