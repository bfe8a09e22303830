/*
 * Checks text layout as plain arithmetic, then drawing on a real 16-bit surface. The drawing tests
 * share a fixture that moves into a scratch directory holding the font, starts SDL_ttf and makes
 * the surface; each test whitens the surface first, so whatever is not white afterwards was inked
 * by the text. They are skipped where the font is not installed.
 */
#include "app/text.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "score/data_files.h"
#include "testing/scratch_directory.h"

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
  // 3 * 16 + 10 = 58; a pitch taken from the size of 100 would give 316.
  EXPECT_EQ(placeText(fixed, 340, 3, 100).top, 58);
  EXPECT_EQ(placeText(fixed, 0, 25, 14).top, 410);
}

TEST(TextColour, RedIsTintedModulo256) {
  const SDL_Color grey120 = textColour(TextStyle{}, 120);
  EXPECT_EQ(grey120.r, 135);
  EXPECT_EQ(grey120.g, 120);
  EXPECT_EQ(grey120.b, 120);
  // 250 + 15 = 265, which wraps to 9 in the eight-bit channel.
  EXPECT_EQ(textColour(TextStyle{}, 250).r, 9);
}

// The font, copied where the programs look for it: their working directory.
class TextDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path vera = "/usr/share/fonts/truetype/ttf-bitstream-vera/Vera.ttf";
    // Skipping returns before previous_ is set, and TearDown still runs afterwards.
    if (!std::filesystem::exists(vera)) GTEST_SKIP() << "no " << vera;
    std::filesystem::copy_file(vera, directory_.file(kFontFile));
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(directory_.path());
    ASSERT_EQ(TTF_Init(), 0);
    surface_ = SDL_CreateRGBSurface(SDL_SWSURFACE, 850, 100, 16, 0xf800, 0x07e0, 0x001f, 0);
    ASSERT_NE(surface_, nullptr);
  }
  void TearDown() override {
    // An empty path means SetUp stopped before changing anything, so there is nothing to undo.
    if (previous_.empty()) return;
    closeFonts();
    TTF_Quit();
    SDL_FreeSurface(surface_);
    // The working directory belongs to the whole process, so it is put back for the tests that
    // follow.
    std::filesystem::current_path(previous_);
  }
  void whiten() { SDL_FillRect(surface_, nullptr, 0xffff); }
  Uint16 pixel(int x, int y) const {
    // The pitch is in bytes and a pixel takes two, hence the halving; rows may be padded, so the
    // width cannot stand in for the pitch.
    return static_cast<const Uint16*>(surface_->pixels)[y * surface_->pitch / 2 + x];
  }
  // Copies the visible pixels only, leaving row padding out of comparisons.
  std::vector<Uint16> pixels() const {
    std::vector<Uint16> all;
    for (int y = 0; y < surface_->h; ++y) {
      for (int x = 0; x < surface_->w; ++x) all.push_back(pixel(x, y));
    }
    return all;
  }

  ScratchDirectory directory_;
  std::filesystem::path previous_;
  SDL_Surface* surface_ = nullptr;
};

// The clock is shown by updating only the area drawText reports: every
// pixel it inked must lie inside, also where the surface's edge cuts it.
TEST_F(TextDrawing, ReportedAreaHoldsEveryInkedPixel) {
  struct Case {
    int x, size;
  } cases[] = {{470, 45}, {0, 14}, {780, 45}};
  for (const Case& c : cases) {
    whiten();
    const SDL_Rect area = drawText(surface_, "0001h 08m 44s    ", 120, c.x, 0, c.size);
    ASSERT_GT(area.w, 0);
    ASSERT_GT(area.h, 0);
    EXPECT_LE(area.x + area.w, surface_->w);
    int inked = 0;
    for (int y = 0; y < surface_->h; ++y) {
      for (int x = 0; x < surface_->w; ++x) {
        if (pixel(x, y) == 0xffff) continue;
        ++inked;
        EXPECT_TRUE(x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h)
            << "ink at " << x << "," << y << " for x " << c.x << " size " << c.size;
      }
    }
    // With no ink the loop above would have checked nothing and passed.
    EXPECT_GT(inked, 0);
  }
}

// A font kept open draws the same pixels as one opened afresh, whatever was
// drawn at other sizes in between.
TEST_F(TextDrawing, KeptFontDrawsAsAFreshOne) {
  whiten();
  drawText(surface_, "0000h 00m 12s    ", 120, 470, 0, 45);
  const std::vector<Uint16> fresh = pixels();
  // Uses another size between the two clock drawings, so a font kept under the wrong size would
  // show up in the second.
  drawText(surface_, "pi digits", 120, 0, 0, 14);
  whiten();
  drawText(surface_, "0000h 00m 12s    ", 120, 470, 0, 45);
  EXPECT_EQ(pixels(), fresh);
  // Forces the next drawing to open its font again while SDL_ttf stays initialised.
  closeFonts();
  whiten();
  drawText(surface_, "0000h 00m 12s    ", 120, 470, 0, 45);
  EXPECT_EQ(pixels(), fresh);
}

}  // namespace
}  // namespace quorvane
