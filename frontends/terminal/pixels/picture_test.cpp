/*
 * Covers the three steps from screen to device pixel: choosing scale and margins for a cell size,
 * finding the source pixel under a scaled one, and drawing the cursor into the indexes. The
 * expected numbers all follow from an 80x25 screen of 640x200 pixels.
 */
#include "frontends/terminal/pixels/picture.h"

#include <gtest/gtest.h>

namespace zonedial::platform {
namespace {

TEST(PictureGeometry, WholeNumberScaleCentredInTheScreenCells) {
  struct Case {
    int cellWidth, cellHeight;
    std::optional<PictureGeometry> expected;
  };
  // With 10x20 cells the screen is 800x500 and the picture 640x400, so the margins are 80 and 50.
  // The cases 7x16 and 8x15 each miss scale 1 by a single pixel.
  const Case cases[] = {
      {8, 16, PictureGeometry{8, 16, 1, 0, 0}},
      {10, 20, PictureGeometry{10, 20, 1, 80, 50}},
      {9, 18, PictureGeometry{9, 18, 1, 40, 25}},
      {16, 32, PictureGeometry{16, 32, 2, 0, 0}},
      // Wide cells: the height limits the scale, so pixels stay twice as tall as wide.
      {24, 33, PictureGeometry{24, 33, 2, 320, 12}},
      {7, 16, std::nullopt},
      {8, 15, std::nullopt},
      {0, 0, std::nullopt},
      {-8, 16, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(geometryFor(c.cellWidth, c.cellHeight), c.expected)
        << c.cellWidth << "x" << c.cellHeight;
  }
}

TEST(PictureGeometry, PlacementCellAndOffsetInsideIt) {
  // 40 is 4 cells of 9 and 4 pixels more; 25 is 1 cell of 18 and 7 more.
  const PictureGeometry g = *geometryFor(9, 18);  // offsets 40, 25
  EXPECT_EQ(g.column(), 4);
  EXPECT_EQ(g.insideX(), 4);
  EXPECT_EQ(g.row(), 1);
  EXPECT_EQ(g.insideY(), 7);
}

TEST(PictureGeometry, ScaledPixelsAreTwiceAsTallAsWide) {
  PictureIndexes picture{};
  picture[1] = 5;                                  // source (1, 0)
  picture[kPixelWidth] = 9;                        // source (0, 1)
  const PictureGeometry g = *geometryFor(16, 32);  // scale 2: 2x4 device pixels each
  // Source (1, 0) covers x 2-3 and y 0-3, so the checks touch its corners and the pixels just
  // outside.
  EXPECT_EQ(scaledPixel(picture, g, 2, 0), 5);
  EXPECT_EQ(scaledPixel(picture, g, 3, 3), 5);
  EXPECT_EQ(scaledPixel(picture, g, 1, 3), 0);
  EXPECT_EQ(scaledPixel(picture, g, 0, 4), 9);
  EXPECT_EQ(scaledPixel(picture, g, 1, 7), 9);
  EXPECT_EQ(scaledPixel(picture, g, 2, 4), 0);
}

TEST(Picture, CursorIsTheBottomRowOfItsCell) {
  struct Case {
    int row, column;
    int x, y;  // leftmost pixel of the line
  };
  // Positions off the screen are pulled to its edge: column 81 becomes 80, which starts at x =
  // 632, while row 30 and column -2 become row 25 and column 1.
  const Case cases[] = {{1, 1, 0, 7}, {25, 80, 632, 199}, {3, 81, 632, 23}, {30, -2, 0, 199}};
  for (const Case& c : cases) {
    VideoMemory screen;
    screen.mode = 8;
    screen.pixels.fill(0x23);  // high bits are not a colour
    screen.cursorVisible = true;
    screen.cursorRow = c.row;
    screen.cursorColumn = c.column;
    // Only the low four bits of the foreground count, so 30 is drawn as colour 14.
    screen.cell(std::clamp(c.row, 1, kRows), std::clamp(c.column, 1, kColumns)).foreground = 30;
    const PictureIndexes picture = pictureOf(screen);
    for (int x = 0; x < kCellPixels; ++x) EXPECT_EQ(picture[c.y * kPixelWidth + c.x + x], 14);
    // The pixel row above the cursor line must keep the background, 0x23 masked to 3.
    EXPECT_EQ(picture[(c.y - 1) * kPixelWidth + c.x], 3) << c.row << "," << c.column;
    screen.cursorVisible = false;
    EXPECT_EQ(pictureOf(screen)[c.y * kPixelWidth + c.x], 3);
  }
}

}  // namespace
}  // namespace zonedial::platform
