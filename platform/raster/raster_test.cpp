/*
 * Draws on fresh VideoMemory objects and checks which pixels changed. For lines and boxes,
 * lineOf() makes a blank screen, draws and collects the coloured points, so two drawings can be
 * compared as sets; the circle tests take the same steps themselves and keep the screen for more
 * checks. Colour 0 counts as undrawn on that path, so shapes are drawn in other colours. Tests
 * with extreme coordinates also call expectOnlyPixelsTouched() to find writes that landed outside
 * the picture. The glyph and scroll tests compare whole screens with computed values instead.
 */
#include "platform/raster/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <deque>
#include <memory>
#include <set>
#include <utility>

#include "platform/raster/font.h"

namespace zonedial::platform {
namespace {

using Point = std::pair<int, int>;

std::unique_ptr<VideoMemory> blankScreen() {
  auto screen = std::make_unique<VideoMemory>();
  screen->mode = 8;
  return screen;
}

// A pixel drawn twice appears once, so the sizes of these sets count pixels and not plot calls. A
// pixel drawn in colour 0 would be missed.
std::set<Point> setPixels(const VideoMemory& screen) {
  std::set<Point> points;
  for (int y = 0; y < kPixelHeight; ++y) {
    for (int x = 0; x < kPixelWidth; ++x) {
      if (screen.pixel(x, y) != 0) points.insert({x, y});
    }
  }
  return points;
}

// Starts from a new screen on each call, so earlier drawings cannot leak into the set. The 9
// stands for any colour other than 0.
std::set<Point> lineOf(int x1, int y1, int x2, int y2, int shape = 0) {
  auto screen = blankScreen();
  drawLine(*screen, x1, y1, x2, y2, 9, shape);
  return setPixels(*screen);
}

// Drawing must leave the rest of the video memory alone, whatever the coordinates.
void expectOnlyPixelsTouched(const VideoMemory& screen) {
  // A default-constructed object can serve as the reference because blankScreen() changes nothing
  // but the mode, which is not compared here.
  const VideoMemory untouched;
  EXPECT_EQ(screen.cells, untouched.cells);
  EXPECT_EQ(screen.cursorRow, untouched.cursorRow);
  EXPECT_EQ(screen.cursorColumn, untouched.cursorColumn);
}

// `pixels` is the expected size of the set; the test of swapped ends leaves it 0 and does not read
// it.
struct LineCase {
  int x1, y1, x2, y2;
  std::size_t pixels;
};

TEST(DrawLine, CoversBothEndsWithOnePixelPerStepOfTheLongerAxis) {
  // The count is the longer axis difference plus one: (20,5) to (23,50) spans 3 by 45 and so has
  // 46 pixels.
  const LineCase cases[] = {
      {5, 5, 5, 5, 1},        {0, 0, 9, 0, 10},       {3, 0, 3, 199, 200},   {0, 0, 9, 9, 10},
      {0, 0, 10, 3, 11},      {10, 3, 0, 0, 11},      {0, 199, 639, 0, 640}, {20, 5, 23, 50, 46},
      {185, 45, 185, 90, 46}, {290, 70, 323, 70, 34},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
    const auto points = lineOf(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(points.size(), c.pixels);
    EXPECT_TRUE(points.contains({c.x1, c.y1}));
    EXPECT_TRUE(points.contains({c.x2, c.y2}));
  }
}

// drawSegment swaps the ends so that it walks towards the larger major coordinate. From (0,0) to
// (2,1) the middle step is an exact half and rounds up to (1,1); walked from the other end without
// the swap, it would round to (1,0).
TEST(DrawLine, IsTheSameWhicheverEndComesFirst) {
  // Slopes with exact halves (1:2, 3:2) are where a walk's rounding could differ.
  const LineCase cases[] = {{0, 0, 2, 1, 0},   {0, 0, 4, 2, 0},   {10, 10, 13, 12, 0},
                            {7, 3, 1, 190, 0}, {0, 5, 639, 6, 0}, {100, 0, 101, 199, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
    EXPECT_EQ(lineOf(c.x1, c.y1, c.x2, c.y2), lineOf(c.x2, c.y2, c.x1, c.y1));
  }
}

TEST(DrawLine, SetsOnlyTheColourGivenAndOnlyItsOwnPixels) {
  auto screen = blankScreen();
  drawLine(*screen, 0, 0, 30, 10, 12, 0);
  for (const auto& [x, y] : setPixels(*screen)) EXPECT_EQ(screen->pixel(x, y), 12);
  expectOnlyPixelsTouched(*screen);
}

// A line is the same set of pixels wherever it lies, so the on-screen part
// of a clipped line must match the same line drawn whole further in.
TEST(DrawLine, ClippedLineIsTheOnScreenPartOfTheWholeLine) {
  struct ClipCase {
    int x1, y1, x2, y2;
    int shiftX, shiftY;  // moves the line wholly onto the screen
  };
  // Each shift must bring both ends onto the screen, or the reference line would itself be
  // clipped. For example (420,100)-(640,210) moved by (-100,-20) becomes (320,80)-(540,190).
  const ClipCase cases[] = {
      {420, 100, 640, 210, -100, -20}, {420, 100, 280, 240, 0, -45},  {180, 100, 320, 240, 0, -45},
      {-50, 30, 200, 160, 60, 0},      {600, -40, 700, 150, -80, 45}, {-3, -7, 5, 190, 10, 7},
      {10, 195, 630, 205, 0, -10},     {-100, 0, 500, 199, 120, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
    std::set<Point> expected;
    for (const auto& [x, y] :
         lineOf(c.x1 + c.shiftX, c.y1 + c.shiftY, c.x2 + c.shiftX, c.y2 + c.shiftY)) {
      // Moves the point back to where the clipped line has it, then keeps it if it is still on the
      // screen.
      const int ox = x - c.shiftX;
      const int oy = y - c.shiftY;
      if (ox >= 0 && ox < kPixelWidth && oy >= 0 && oy < kPixelHeight) expected.insert({ox, oy});
    }
    // Two empty sets would compare equal and prove nothing.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(lineOf(c.x1, c.y1, c.x2, c.y2), expected);
  }
}

// The span from INT_MIN to INT_MAX is 4294967295, too large for an int, so differences have to be
// taken in 64 bits. The rounding in minorAt() doubles the product of a step and a difference,
// which can pass 64 bits too.
TEST(DrawLine, FarAwayEndsAreClippedNotWrapped) {
  std::set<Point> row5;
  for (int x = 0; x < kPixelWidth; ++x) row5.insert({x, 5});
  std::set<Point> diagonal;
  for (int i = 0; i < kPixelHeight; ++i) diagonal.insert({i, i});
  std::set<Point> column7;
  for (int y = 0; y < kPixelHeight; ++y) column7.insert({7, y});

  EXPECT_EQ(lineOf(-1000000000, 5, 1000000000, 5), row5);
  EXPECT_EQ(lineOf(INT_MIN, 5, INT_MAX, 5), row5);
  // Both axes cover the same distance, so the slope is exactly 1 and the visible part must be x ==
  // y, however far away the ends are.
  EXPECT_EQ(lineOf(INT_MIN + 1, INT_MIN + 1, INT_MAX, INT_MAX), diagonal);
  EXPECT_EQ(lineOf(7, INT_MAX, 7, INT_MIN), column7);
  // The walk starts at x = 700, so the last step on the screen would be 639 - 700 = -61, before
  // step 0, and nothing is visited.
  EXPECT_TRUE(lineOf(700, 0, 900, 199).empty());
  // Row -1 passes the major-axis clip, since x does cross the screen; the search along the minor
  // axis finds no step with y >= 0.
  EXPECT_TRUE(lineOf(-5, -1, INT_MAX, -1).empty());
  // Row 200 is the first one below the picture.
  EXPECT_TRUE(lineOf(0, 200, 639, 4000).empty());

  // No pixel pattern is expected from these three; they check that extreme coordinates leave the
  // cells and the cursor alone.
  auto screen = blankScreen();
  drawLine(*screen, INT_MIN, INT_MAX, INT_MAX, INT_MIN, 15, 0);
  drawLine(*screen, INT_MAX, INT_MAX, INT_MIN, INT_MIN, 15, 1);
  drawLine(*screen, INT_MIN, 100, 640, 210, 15, 0);
  expectOnlyPixelsTouched(*screen);
}

TEST(DrawLine, BoxesTakeTheirCornersInAnyOrder) {
  struct BoxCase {
    int x1, y1, x2, y2, shape;
    std::size_t pixels;
  };
  // An outline of w by h has 2w + 2h - 4 pixels, the corners being shared: 10 by 5 gives 26, and
  // 621 by 200 gives 1638. With edges off the screen the visible parts count: from (600,190) there
  // remain 40 pixels of the top edge and 10 of the left, less the common corner, so 49. A box
  // around the whole screen shows no outline at all.
  const BoxCase cases[] = {
      {10, 10, 19, 14, 1, 26},
      {19, 14, 10, 10, 1, 26},
      {10, 14, 19, 10, 1, 26},
      {10, 10, 19, 14, 2, 50},
      {19, 10, 10, 14, 2, 50},
      {4, 4, 4, 4, 1, 1},
      {4, 4, 8, 4, 1, 5},
      {0, 0, 620, 199, 2, 621 * 200},
      {0, 0, 620, 199, 1, 1638},
      {-5, -5, 700, 300, 1, 0},
      {600, 190, 700, 300, 1, 49},
      {600, 190, 700, 300, 2, 400},
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 2, 640 * 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2 << " shape " << c.shape);
    const auto points = lineOf(c.x1, c.y1, c.x2, c.y2, c.shape);
    EXPECT_EQ(points.size(), c.pixels);
  }
}

TEST(DrawLine, BoxOutlineIsTheEdgesOfTheFilledBox) {
  const auto outline = lineOf(30, 40, 90, 60, 1);
  for (int x = 30; x <= 90; ++x) {
    EXPECT_TRUE(outline.contains({x, 40}));
    EXPECT_TRUE(outline.contains({x, 60}));
  }
  for (int y = 40; y <= 60; ++y) {
    EXPECT_TRUE(outline.contains({30, y}));
    EXPECT_TRUE(outline.contains({90, y}));
  }
  // The pixel diagonally inside the corner tells an outline from a filled box.
  EXPECT_FALSE(outline.contains({31, 41}));
}

// Flood fill from the centre through unset pixels; a gap in the outline
// lets it out to the screen's edge.
bool enclosesCentre(const VideoMemory& screen, int cx, int cy) {
  // A centre that is itself drawn has no inside to test, so it counts as not enclosed.
  if (screen.pixel(cx, cy) != 0) return false;
  std::set<Point> seen{{cx, cy}};
  std::deque<Point> todo{{cx, cy}};
  while (!todo.empty()) {
    const auto [x, y] = todo.front();
    todo.pop_front();
    // Checked before the neighbours are read, which keeps their coordinates within the screen.
    if (x == 0 || y == 0 || x == kPixelWidth - 1 || y == kPixelHeight - 1) return false;
    // The fill moves in four directions and not diagonally, so outline pixels that touch just at
    // their corners still hold it in.
    for (const Point& next : {Point{x + 1, y}, Point{x - 1, y}, Point{x, y + 1}, Point{x, y - 1}}) {
      // Marking a point when it is queued, not when it is taken out, keeps it from being queued
      // twice.
      if (screen.pixel(next.first, next.second) == 0 && seen.insert(next).second) {
        todo.push_back(next);
      }
    }
  }
  return true;
}

TEST(DrawCircle, IsAClosedEllipseOfVerticalRadiusR107Over256) {
  constexpr int kX = 320;
  constexpr int kY = 100;
  // Radius 1 has a vertical radius of 0.42, which rounds to 0; the ellipse is then a flat row
  // through its centre and encloses nothing. Radius 2 is the first to reach one row up and down.
  // At 90 the ellipse still fits on the screen.
  for (int r = 2; r <= 90; ++r) {
    SCOPED_TRACE(testing::Message() << "radius " << r);
    auto screen = blankScreen();
    drawCircle(*screen, kX, kY, static_cast<float>(r), 4);
    const auto points = setPixels(*screen);
    int left = kX, right = kX, top = kY, bottom = kY;
    for (const auto& [x, y] : points) {
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
      // Symmetric about both axes.
      EXPECT_TRUE(points.contains({2 * kX - x, y}));
      EXPECT_TRUE(points.contains({x, 2 * kY - y}));
    }
    // drawCircle reaches this height in the centre column, where unitArc is 1 and the full
    // vertical radius is rounded: 25 * 107 / 256 = 10.45 gives 10.
    const int vertical = static_cast<int>(std::lround(r * 107.0 / 256.0));
    EXPECT_EQ(right - kX, r);
    EXPECT_EQ(kX - left, r);
    EXPECT_EQ(kY - top, vertical);
    EXPECT_EQ(bottom - kY, vertical);
    EXPECT_TRUE(points.contains({kX + r, kY}));
    EXPECT_TRUE(points.contains({kX, kY - vertical}));
    EXPECT_TRUE(enclosesCentre(*screen, kX, kY));
  }
}

TEST(DrawCircle, RoundsTheRadiusToTheNearestPixel) {
  struct RadiusCase {
    float radius;
    int width;
    int height;
  };
  // The logo's O (radius 25) is 51 by 21 pixels.
  const RadiusCase cases[] = {{25.0f, 51, 21}, {24.6f, 51, 21}, {24.4f, 49, 21},  {0.0f, 1, 1},
                              {0.4f, 1, 1},    {1.0f, 3, 1},    {100.0f, 201, 85}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "radius " << c.radius);
    auto screen = blankScreen();
    drawCircle(*screen, 300, 100, c.radius, 4);
    const auto points = setPixels(*screen);
    // Also guards the subtractions below, which would overflow int if no point replaced the
    // starting extremes.
    ASSERT_FALSE(points.empty());
    int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
    for (const auto& [x, y] : points) {
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
    EXPECT_EQ(right - left + 1, c.width);
    EXPECT_EQ(bottom - top + 1, c.height);
  }
}

TEST(DrawCircle, IsClippedAtTheEdgesAndAnywhereOutside) {
  struct CircleCase {
    int x, y;
    float radius;
  };
  // 3e38 does not fit a 64-bit integer, so drawCircle must cap the radius before rounding it.
  // Centres at the ends of the int range need their sums with the radius taken in 64 bits.
  const CircleCase cases[] = {{0, 0, 30},        {639, 199, 30},        {320, 100, 1000},
                              {-1000, 50, 1e9f}, {INT_MAX, INT_MIN, 5}, {INT_MIN, 100, 3e38f},
                              {320, 100, 3e38f}, {700, 100, 70}};
  for (const auto& c : cases) {
    auto screen = blankScreen();
    drawCircle(*screen, c.x, c.y, c.radius, 14);
    expectOnlyPixelsTouched(*screen);
  }
  // The part that shows is the part of the whole ellipse that lies on the screen.
  auto whole = blankScreen();
  drawCircle(*whole, 100, 100, 60, 14);
  auto cut = blankScreen();
  // The same ellipse 80 pixels further left: columns -40 to -1 are cut off, and column 0 must
  // match column 80 of the whole one.
  drawCircle(*cut, 20, 100, 60, 14);
  for (int y = 0; y < kPixelHeight; ++y) {
    // Stops 80 columns early so that x + 80 stays within the row.
    for (int x = 0; x < kPixelWidth - 80; ++x) {
      ASSERT_EQ(cut->pixel(x, y), whole->pixel(x + 80, y)) << x << "," << y;
    }
  }
}

TEST(Glyph8x8, FillsItsCellWithTheGlyphOnColourZero) {
  auto screen = blankScreen();
  // Neither glyph writes colour 5, so a stray write outside a cell shows, and so does a pixel
  // inside one that was skipped.
  screen->pixels.fill(5);
  drawGlyph8x8(*screen, 25, 80, 219, 31);  // full block, blinking white: the low four bits
  // A space must still paint its cell with colour 0 over the 5s; the background is not
  // transparent.
  drawGlyph8x8(*screen, 1, 1, ' ', 15);
  for (int y = 0; y < kPixelHeight; ++y) {
    for (int x = 0; x < kPixelWidth; ++x) {
      // Row 25, column 80 starts at pixel (79 * 8, 24 * 8) = (632, 192), and 31 & 15 is 15.
      const int expected = (x >= 632 && y >= 192) ? 15 : (x < 8 && y < 8) ? 0 : 5;
      ASSERT_EQ(screen->pixel(x, y), expected) << x << "," << y;
    }
  }
}

TEST(Glyph8x8, CellsOffTheGridAreIgnored) {
  auto screen = blankScreen();
  // Each case is one step outside the grid of 25 rows by 80 columns; Point holds row and column
  // here, not x and y. Character 219 is solid, so anything drawn would be seen.
  for (const auto& [row, column] : {Point{0, 1}, Point{26, 1}, Point{1, 0}, Point{1, 81}}) {
    drawGlyph8x8(*screen, row, column, 219, 15);
  }
  EXPECT_TRUE(setPixels(*screen).empty());
  expectOnlyPixelsTouched(*screen);
}

TEST(Fonts, EveryVisibleCharacterHasItsOwnGlyph) {
  std::set<Glyph8x8> small;
  std::set<Glyph8x16> tall;
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    const bool blank = code == 0 || code == ' ' || code == 255;
    const Glyph8x8 empty8{};
    const Glyph8x16 empty16{};
    // Compared with `blank` so that it fails both ways: for a visible character without pixels and
    // for a blank one with some.
    EXPECT_EQ(font8x8(static_cast<uint8_t>(code)) == empty8, blank);
    EXPECT_EQ(font8x16(static_cast<uint8_t>(code)) == empty16, blank);
    if (!blank) {
      small.insert(font8x8(static_cast<uint8_t>(code)));
      tall.insert(font8x16(static_cast<uint8_t>(code)));
    }
  }
  // 256 codes less the three blank ones leave 253, so no two tall glyphs may be equal.
  EXPECT_EQ(tall.size(), 253u);
  EXPECT_GE(small.size(), 250u);  // the 8x8 font draws a few look-alikes the same
}

TEST(Fonts, BlockCharactersHaveTheirShapes) {
  const Glyph8x8 full = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  const Glyph8x8 lower = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  const Glyph8x8 upper = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
  // Bit 7 is the leftmost pixel, so 0xF0 fills the left half; a mirrored font would fail here.
  const Glyph8x8 left = {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0};
  EXPECT_EQ(font8x8(219), full);
  EXPECT_EQ(font8x8(220), lower);
  EXPECT_EQ(font8x8(223), upper);
  EXPECT_EQ(font8x8(221), left);
  EXPECT_NE(font8x8('A'), font8x8('B'));
  Glyph8x16 tallFull;
  tallFull.fill(0xFF);
  EXPECT_EQ(font8x16(219), tallFull);
}

TEST(ScrollPixelsUp, MovesTextRowsTwoToTwentyFourUpAndKeepsRowTwentyFive) {
  auto screen = blankScreen();
  for (int y = 0; y < kPixelHeight; ++y) {
    for (int x = 0; x < kPixelWidth; ++x) screen->pixel(x, y) = 1 + (y + x) % 15;
  }
  // Taken before the call because the scroll works in place.
  const auto before = screen->pixels;
  scrollPixelsUp(*screen);
  for (int y = 0; y < kPixelHeight; ++y) {
    for (int x = 0; x < kPixelWidth; ++x) {
      const int expected = y < 184   ? before[(y + 8) * kPixelWidth + x]
                           : y < 192 ? 0
                                     : before[y * kPixelWidth + x];
      ASSERT_EQ(screen->pixel(x, y), expected) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace zonedial::platform
