#include "platform/raster/raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/raster/font.h"

namespace zonedial::platform {
namespace {

// Products of two coordinate differences of the int range need 66 bits.
__extension__ using Wide = __int128;

constexpr int64_t kMaxX = kPixelWidth - 1;
constexpr int64_t kMaxY = kPixelHeight - 1;

bool onScreen(int64_t x, int64_t y) {
  return x >= 0 && x <= kMaxX && y >= 0 && y <= kMaxY;
}

void plot(VideoMemory& screen, int64_t x, int64_t y, int colour) {
  if (onScreen(x, y)) screen.pixel(static_cast<int>(x), static_cast<int>(y)) = colour & 15;
}

// The first i in [lo, hi] for which the monotone predicate holds, or hi + 1.
template <class Predicate>
int64_t firstWhere(int64_t lo, int64_t hi, Predicate holds) {
  int64_t end = hi + 1;
  while (lo < end) {
    const int64_t mid = lo + (end - lo) / 2;
    if (holds(mid)) {
      end = mid;
    } else {
      lo = mid + 1;
    }
  }
  return end;
}

// A Bresenham line walked along its major axis a, from a1 up to a1 + steps;
// the minor axis b moves by minorDelta over the walk, each step rounding to
// the nearest pixel (halves towards the far end). Only the steps whose pixels
// are on the screen are visited, so far-away ends cost nothing.
struct MajorWalk {
  int64_t a1, b1, steps, minorDelta;
  bool xMajor;

  int64_t minorAt(int64_t i) const {
    if (steps == 0) return b1;
    const Wide magnitude = minorDelta < 0 ? -static_cast<Wide>(minorDelta) : minorDelta;
    const Wide offset =
        (2 * static_cast<Wide>(i) * magnitude + steps) / (2 * static_cast<Wide>(steps));
    return b1 + static_cast<int64_t>(minorDelta < 0 ? -offset : offset);
  }

  void draw(VideoMemory& screen, int colour) const {
    const int64_t aMax = xMajor ? kMaxX : kMaxY;
    const int64_t bMax = xMajor ? kMaxY : kMaxX;
    const int64_t lo = std::max<int64_t>(0, -a1);
    const int64_t hi = std::min<int64_t>(steps, aMax - a1);
    if (lo > hi) return;
    const bool rising = minorDelta >= 0;
    const int64_t first = firstWhere(
        lo, hi, [&](int64_t i) { return rising ? minorAt(i) >= 0 : minorAt(i) <= bMax; });
    const int64_t past =
        firstWhere(lo, hi, [&](int64_t i) { return rising ? minorAt(i) > bMax : minorAt(i) < 0; });
    for (int64_t i = first; i < past; ++i) {
      const int64_t a = a1 + i;
      const int64_t b = minorAt(i);
      if (xMajor) {
        plot(screen, a, b, colour);
      } else {
        plot(screen, b, a, colour);
      }
    }
  }
};

void drawSegment(VideoMemory& screen, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int colour) {
  const bool xMajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
  // Walking always towards the larger major coordinate makes both
  // directions of a line the same pixels.
  if (xMajor ? x2 < x1 : y2 < y1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const MajorWalk walk = xMajor ? MajorWalk{x1, y1, x2 - x1, y2 - y1, true}
                                : MajorWalk{y1, x1, y2 - y1, x2 - x1, false};
  walk.draw(screen, colour);
}

void fillBox(VideoMemory& screen, int64_t left, int64_t top, int64_t right, int64_t bottom,
             int colour) {
  left = std::max<int64_t>(left, 0);
  top = std::max<int64_t>(top, 0);
  right = std::min(right, kMaxX);
  bottom = std::min(bottom, kMaxY);
  for (int64_t y = top; y <= bottom; ++y) {
    for (int64_t x = left; x <= right; ++x) plot(screen, x, y, colour);
  }
}

void drawBox(VideoMemory& screen, int64_t left, int64_t top, int64_t right, int64_t bottom,
             int colour) {
  fillBox(screen, left, top, right, top, colour);
  fillBox(screen, left, bottom, right, bottom, colour);
  fillBox(screen, left, top, left, bottom, colour);
  fillBox(screen, right, top, right, bottom, colour);
}

// Beyond this radius no part of an ellipse around an int centre can reach
// the screen, so larger ones are drawn (invisibly) at this size.
constexpr double kLargestRadius = 1e12;

// sqrt(1 - t^2), never NaN for |t| a hair above 1.
double unitArc(double t) {
  return std::sqrt(std::max(0.0, 1.0 - t * t));
}

}  // namespace

void drawLine(VideoMemory& screen, int x1, int y1, int x2, int y2, int colour, int shape) {
  const int64_t left = std::min(x1, x2);
  const int64_t right = std::max(x1, x2);
  const int64_t top = std::min(y1, y2);
  const int64_t bottom = std::max(y1, y2);
  switch (static_cast<LineShape>(shape)) {
    case LineShape::box:
      drawBox(screen, left, top, right, bottom, colour);
      return;
    case LineShape::filledBox:
      fillBox(screen, left, top, right, bottom, colour);
      return;
    case LineShape::line:
    default:
      drawSegment(screen, x1, y1, x2, y2, colour);
      return;
  }
}

void drawCircle(VideoMemory& screen, int x, int y, float radius, int colour) {
  if (!(radius >= 0)) return;  // negative or NaN
  const auto r = static_cast<int64_t>(std::llround(std::min<double>(radius, kLargestRadius)));
  if (r == 0) {
    plot(screen, x, y, colour);
    return;
  }
  const double rx = static_cast<double>(r);
  const double ry = rx * 107.0 / 256.0;
  // One pixel for every column of the ellipse and one for every row: where
  // the outline is steep the row samples fill the gaps the columns leave.
  const int64_t firstColumn = std::max<int64_t>(0, x - r);
  const int64_t lastColumn = std::min<int64_t>(kMaxX, x + r);
  for (int64_t cx = firstColumn; cx <= lastColumn; ++cx) {
    const auto dy = std::llround(ry * unitArc(static_cast<double>(cx - x) / rx));
    plot(screen, cx, y - dy, colour);
    plot(screen, cx, y + dy, colour);
  }
  const auto rowReach = static_cast<int64_t>(std::floor(ry));
  const int64_t firstRow = std::max<int64_t>(0, y - rowReach);
  const int64_t lastRow = std::min<int64_t>(kMaxY, y + rowReach);
  for (int64_t cy = firstRow; cy <= lastRow; ++cy) {
    const auto dx = std::llround(rx * unitArc(static_cast<double>(cy - y) / ry));
    plot(screen, x - dx, cy, colour);
    plot(screen, x + dx, cy, colour);
  }
}

void drawGlyph8x8(VideoMemory& screen, int row, int column, uint8_t character, int foreground) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return;
  const Glyph8x8& glyph = font8x8(character);
  const int left = (column - 1) * kCellPixels;
  const int top = (row - 1) * kCellPixels;
  for (int r = 0; r < kCellPixels; ++r) {
    for (int c = 0; c < kCellPixels; ++c) {
      const bool set = (glyph[r] & (0x80 >> c)) != 0;
      screen.pixel(left + c, top + r) = set ? static_cast<uint8_t>(foreground & 15) : 0;
    }
  }
}

void scrollPixelsUp(VideoMemory& screen) {
  constexpr int kScrolledRows = (kRows - 1) * kCellPixels;  // text rows 1-24
  constexpr int kBand = kCellPixels * kPixelWidth;
  uint8_t* start = screen.pixels.data();
  std::memmove(start, start + kBand, (kScrolledRows * kPixelWidth) - kBand);
  std::memset(start + (kScrolledRows * kPixelWidth) - kBand, 0, kBand);
}

}  // namespace zonedial::platform
