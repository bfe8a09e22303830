/*
 * Draws the digits as light on a float canvas and turns the sum into 8-bit pixels at the end. The
 * walk goes first and is blurred into a second canvas while it is still alone; the caption and
 * tiles join the sharp canvas after that, so they cast no halo. Drawing only adds, so crossing
 * strokes grow brighter, and background, canvas and halo are summed before a single tone curve.
 */
#include "picture/pi_walk_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "common/machin_pi_digits.h"
#include "picture/hex_glyphs.h"

namespace quorvane::data {
namespace {

constexpr int kWalkDigits = 9000;
constexpr double kMargin = 26.0;
constexpr int kCaptionDigits = 46;  // "3." and as many digits as fit in one row
constexpr int kCaptionTop = kVisibleHeight - 22;
constexpr int kGlowRadius = 6;
constexpr double kGlowWeight = 0.45;
constexpr double kExposure = 1.3;

// Linear light without an upper limit: overlapping strokes may pass 1, and toByte compresses the
// excess.
struct Colour {
  double r = 0, g = 0, b = 0;
};

Colour mix(const Colour& a, const Colour& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Colour along the walk: night blue, cyan, lime, gold, rose, violet.
Colour pathColour(double t) {
  static constexpr std::array<Colour, 6> kStops = {{{0.15, 0.35, 1.0},
                                                    {0.0, 0.85, 0.95},
                                                    {0.55, 1.0, 0.35},
                                                    {1.0, 0.78, 0.15},
                                                    {1.0, 0.3, 0.45},
                                                    {0.7, 0.35, 1.0}}};
  const double x = std::clamp(t, 0.0, 1.0) * (kStops.size() - 1);
  // For t = 0.5, x is 2.5, so i is 2 and the colour lies halfway between the third and fourth
  // stops. For t = 1, x is 5; the min holds i at 4, so i + 1 stays inside the array.
  const size_t i = std::min(static_cast<size_t>(x), kStops.size() - 2);
  return mix(kStops[i], kStops[i + 1], x - static_cast<double>(i));
}

// Linear-light canvas, tone-mapped at the end.
class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h) {}

  // The four shares add up to `weight`, so a point is equally bright wherever it falls between
  // pixels. At x = 10.25, column 10 gets three quarters and column 11 one quarter.
  void add(double x, double y, const Colour& c, double weight) {
    // Bilinear splat: lines stay smooth at any slope.
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    addPixel(x0, y0, c, weight * (1 - fx) * (1 - fy));
    addPixel(x0 + 1, y0, c, weight * fx * (1 - fy));
    addPixel(x0, y0 + 1, c, weight * (1 - fx) * fy);
    addPixel(x0 + 1, y0 + 1, c, weight * fx * fy);
  }

  void line(double x0, double y0, double x1, double y1, const Colour& c, double weight) {
    const double len = std::hypot(x1 - x0, y1 - y0);
    // Three samples per pixel of length leave no gaps; the max keeps n from being zero for a
    // stroke without length.
    const int n = std::max(1, static_cast<int>(std::ceil(len * 3)));
    for (int i = 0; i < n; ++i) {
      // Samples sit in the middle of their segments, so the joint of two strokes is not drawn
      // twice.
      const double t = (i + 0.5) / n;
      // Scaling by len / n makes the light depend on the stroke's length and not on the number of
      // samples.
      add(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, c, weight * len / n);
    }
  }

  // Box blur applied three times: close to a Gaussian halo.
  Canvas blurred(int radius) const {
    Canvas out = *this;
    for (int pass = 0; pass < 3; ++pass) {
      // A row pass followed by a column pass equals a square box but reads far less: 2 * 13 pixels
      // for radius 6 instead of 169.
      out = out.boxBlur(radius, true).boxBlur(radius, false);
    }
    return out;
  }

  Colour get(int x, int y) const { return px_[static_cast<size_t>(y) * w_ + x]; }
  void set(int x, int y, const Colour& c) { px_[static_cast<size_t>(y) * w_ + x] = c; }

 private:
  void addPixel(int x, int y, const Colour& c, double weight) {
    // Light outside the canvas is dropped, so callers may draw across the edges.
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    Colour& p = px_[static_cast<size_t>(y) * w_ + x];
    p.r += c.r * weight;
    p.g += c.g * weight;
    p.b += c.b * weight;
  }

  Canvas boxBlur(int radius, bool horizontal) const {
    // Needs its own output, because later pixels still read the unblurred neighbours.
    Canvas out(w_, h_);
    const int span = 2 * radius + 1;
    for (int y = 0; y < h_; ++y) {
      for (int x = 0; x < w_; ++x) {
        Colour sum;
        for (int k = -radius; k <= radius; ++k) {
          // Past an edge the border pixel repeats, so dividing by the full span does not darken
          // the rim.
          const int sx = horizontal ? std::clamp(x + k, 0, w_ - 1) : x;
          const int sy = horizontal ? y : std::clamp(y + k, 0, h_ - 1);
          const Colour& p = px_[static_cast<size_t>(sy) * w_ + sx];
          sum.r += p.r;
          sum.g += p.g;
          sum.b += p.b;
        }
        out.set(x, y, {sum.r / span, sum.g / span, sum.b / span});
      }
    }
    return out;
  }

  int w_, h_;
  std::vector<Colour> px_;
};

// Deep night gradient, a little lighter towards the centre of the walk.
Colour background(int x, int y) {
  const double cx = (x - kVisibleWidth / 2.0) / kVisibleWidth;
  const double cy = (y - kVisibleHeight / 2.0) / kVisibleHeight;
  // v is 1 in the middle of the visible area and about 0.22 at its corners.
  const double v = std::exp(-3.0 * (cx * cx + cy * cy));
  return {0.0015 + 0.006 * v, 0.002 + 0.006 * v, 0.006 + 0.02 * v};
}

void drawWalk(Canvas& canvas, const std::vector<int>& digits) {
  std::vector<double> xs{0.0}, ys{0.0};
  for (int d : digits) {
    // Each digit is a multiple of 22.5 degrees: 0 goes right and 4 goes up. The y step is
    // subtracted because rows count downwards.
    const double angle = d * (2 * std::numbers::pi / 16);
    xs.push_back(xs.back() + std::cos(angle));
    ys.push_back(ys.back() - std::sin(angle));
  }
  const auto [minX, maxX] = std::minmax_element(xs.begin(), xs.end());
  const auto [minY, maxY] = std::minmax_element(ys.begin(), ys.end());
  // The smaller scale fits both directions without distorting the angles. The extra 20 rows stay
  // free for the caption.
  const double scale = std::min((kVisibleWidth - 2 * kMargin) / (*maxX - *minX),
                                (kVisibleHeight - 2 * kMargin - 20) / (*maxY - *minY));
  const double offX = (kVisibleWidth - (*maxX - *minX) * scale) / 2 - *minX * scale;
  // Centres the walk in the upper 382 rows: one that fills the height runs from 26 to 356.
  const double offY = (kVisibleHeight - 20 - (*maxY - *minY) * scale) / 2 - *minY * scale;
  const double weight = 0.45;
  for (size_t i = 1; i < xs.size(); ++i) {
    const Colour c = pathColour(static_cast<double>(i) / xs.size());
    canvas.line(xs[i - 1] * scale + offX, ys[i - 1] * scale + offY, xs[i] * scale + offX,
                ys[i] * scale + offY, c, weight);
  }
  // The walk's first step, where pi begins: a small bright star.
  for (int r = 0; r < 3; ++r) {
    // The walk starts at (0, 0), which the scaling maps to (offX, offY).
    canvas.add(offX, offY, {1, 1, 1}, 2.0 - 0.5 * r);
  }
}

void drawCaption(Canvas& canvas, const std::vector<int>& digits) {
  std::string text = "3.";
  for (int i = 0; static_cast<int>(text.size()) < kCaptionDigits; ++i) {
    text += "0123456789ABCDEF"[digits[static_cast<size_t>(i)]];
  }
  const int advance = kGlyphWidth + 2;
  // 46 characters of 7 pixels take 322, which leaves 24 on the left.
  const int left = (kVisibleWidth - static_cast<int>(text.size()) * advance) / 2;
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t* glyph = hexGlyph(text[i]);
    const Colour c = pathColour(static_cast<double>(i) / text.size());
    for (int row = 0; row < kGlyphHeight; ++row) {
      for (int col = 0; col < kGlyphWidth; ++col) {
        if (glyph[row] & (0x10 >> col)) {
          canvas.add(left + static_cast<int>(i) * advance + col, kCaptionTop + row, c, 0.8);
        }
      }
    }
  }
}

// Below and right of what the windows show: the digits as a field of
// coloured tiles, so the picture is whole wherever it is cut.
void drawDigitTiles(Canvas& canvas, const std::vector<int>& digits) {
  constexpr int kTile = 10;
  size_t i = 0;
  for (int y = 0; y < kPictureHeight; y += kTile) {
    for (int x = 0; x < kPictureWidth; x += kTile) {
      // A tile is skipped only if it lies wholly inside the visible area. The row at y = 400 ends
      // at 410, past 402, so it is drawn.
      const bool visible = x + kTile <= kVisibleWidth && y + kTile <= kVisibleHeight;
      if (visible) continue;
      // The index moves on only for drawn tiles, so the digits follow each other without gaps and
      // start over when they run out.
      const Colour c = pathColour(digits[i++ % digits.size()] / 15.0);
      for (int dy = 1; dy < kTile - 1; ++dy) {
        for (int dx = 1; dx < kTile - 1; ++dx) canvas.add(x + dx, y + dy, c, 0.12);
      }
    }
  }
}

uint8_t toByte(double v) {
  // Soft shoulder, then the display's gamma.
  const double mapped = 1.0 - std::exp(-kExposure * v);
  // For light of zero or more, `mapped` stays between 0 and 1, so the result fits a byte. A value
  // of 1 maps to about 0.727 and comes out as 221.
  return static_cast<uint8_t>(std::lround(255.0 * std::pow(mapped, 1.0 / 2.2)));
}

}  // namespace

Picture piWalkPicture() {
  const std::vector<int> digits = machinPiDigits(kWalkDigits);
  Canvas light(kPictureWidth, kPictureHeight);
  drawWalk(light, digits);
  const Canvas glow = light.blurred(kGlowRadius);
  drawCaption(light, digits);
  drawDigitTiles(light, digits);
  Picture picture(kPictureWidth, kPictureHeight);
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) {
      const Colour bg = background(x, y), a = light.get(x, y), b = glow.get(x, y);
      picture.at(x, y) = {toByte(bg.r + a.r + kGlowWeight * b.r * 4),
                          toByte(bg.g + a.g + kGlowWeight * b.g * 4),
                          toByte(bg.b + a.b + kGlowWeight * b.b * 4)};
    }
  }
  return picture;
}

}  // namespace quorvane::data
