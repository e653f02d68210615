/*
 * Checks the drawn frame against the font, the palette and the video memory. The tests set up a
 * screen, draw it through render() or renderArea() and probe single pixels or whole cells,
 * covering text colours, blinking, the cursor, the doubled rows of mode 8 and drawing by area.
 */
#include "frontends/common/frame_render.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/raster/font.h"

namespace zonedial::platform {
namespace {

using Frame = std::vector<uint32_t>;

Frame render(const VideoMemory& screen, bool on = true) {
  // The marker has its top byte set, unlike a 0x00RRGGBB colour, so a pixel left undrawn cannot
  // pass for a drawn one.
  Frame frame(kFramePixels, 0xDEADBEEF);
  renderScreen(screen, BlinkPhase{on}, frame);
  return frame;
}

uint32_t at(const Frame& frame, int x, int y) {
  return frame[y * kFrameWidth + x];
}

// Every pixel of the cell at (row, column) as the glyph of `code` in `ink` on `ground`.
void expectCell(const Frame& frame, int row, int column, uint8_t code, uint32_t ink,
                uint32_t ground) {
  // The expected pixels come from the same font table the drawing uses, so this checks placement
  // and colours, not the glyph shapes. A failed ASSERT_EQ leaves only this helper; the calling
  // test goes on.
  const Glyph8x16& glyph = font8x16(code);
  for (int y = 0; y < kGlyphRows; ++y) {
    for (int x = 0; x < kCellPixels; ++x) {
      const uint32_t want = (glyph[y] & (0x80 >> x)) ? ink : ground;
      ASSERT_EQ(at(frame, (column - 1) * 8 + x, (row - 1) * 16 + y), want)
          << "pixel " << x << "," << y;
    }
  }
}

struct CellCase {
  uint8_t foreground;
  uint8_t background;
  bool phaseOn;
  uint32_t ink;
  uint32_t ground;
};

TEST(FrameRender, TextCellsInTheirShownColours) {
  const CellCase cases[] = {
      {14, 1, true, kPalette[14], kPalette[1]},
      {14, 1, false, kPalette[14], kPalette[1]},  // not blinking: the phase does not matter
      {7, 9, true, kPalette[7], kPalette[1]},     // the ground keeps its low three bits
      {0, 15, true, kPalette[0], kPalette[7]},
      {30, 2, true, kPalette[14], kPalette[2]},  // blinking, shown half
      {30, 2, false, kPalette[2], kPalette[2]},  // blinking, hidden half: only ground
      {16, 4, true, kPalette[0], kPalette[4]},
  };
  for (const CellCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "fg " << int(c.foreground) << " bg " << int(c.background)
                                    << " on " << c.phaseOn);
    VideoMemory screen;
    screen.cell(3, 10) = Cell{'A', c.foreground, c.background, false};
    const Frame frame = render(screen, c.phaseOn);
    expectCell(frame, 3, 10, 'A', c.ink, c.ground);
    // The neighbour was not written to, so it must show as a blank in the default colours, with
    // nothing spilled over from column 10.
    expectCell(frame, 3, 11, ' ', kPalette[7], kPalette[0]);
  }
}

TEST(FrameRender, LastCellReachesTheFrameCorner) {
  VideoMemory screen;
  screen.cell(25, 80) = Cell{0xDB, 12, 0, false};  // a full block
  const Frame frame = render(screen);
  EXPECT_EQ(at(frame, kFrameWidth - 1, kFrameHeight - 1), kPalette[12]);
  // x = 631 is the last pixel column of cell 79, which spans 624 to 631, so the block must begin
  // no further left than 632.
  EXPECT_EQ(at(frame, kFrameWidth - 9, kFrameHeight - 1), kPalette[0]);
}

struct CursorCase {
  int column;
  bool visible;
  bool phaseOn;
  int shownColumn;  // 0: no cursor
};

TEST(FrameRender, CursorIsABlinkingUnderline) {
  const CursorCase cases[] = {
      {5, true, true, 5},
      {5, true, false, 0},
      {5, false, true, 0},
      {81, true, true, 80},  // just past the end shows in the last column
  };
  for (const CursorCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "column " << c.column << " visible " << c.visible);
    // The cursor is drawn the same way over text and over the picture, so both modes share the
    // expected values.
    for (int mode : {0, 8}) {
      VideoMemory screen;
      screen.mode = mode;
      screen.cursorRow = 2;
      screen.cursorColumn = c.column;
      screen.cursorVisible = c.visible;
      // The whole row gets colour 10, so the expected ink is the same wherever the cursor lands.
      // The cells hold no visible character and otherwise show only colour 0.
      for (int column = 1; column <= kColumns; ++column) screen.cell(2, column).foreground = 10;
      const Frame frame = render(screen, c.phaseOn);
      for (int column : {5, 80}) {
        const bool cursorHere = column == c.shownColumn;
        // One pixel column inside the cell is enough, as the underline spans the cell's width. Row
        // 2 covers frame rows 16 to 31: the cursor takes 30 and 31, and 29 just above must stay
        // clear.
        const int x = (column - 1) * 8 + 3;
        EXPECT_EQ(at(frame, x, 16 + 15), cursorHere ? kPalette[10] : kPalette[0]);
        EXPECT_EQ(at(frame, x, 16 + 14), cursorHere ? kPalette[10] : kPalette[0]);
        EXPECT_EQ(at(frame, x, 16 + 13), kPalette[0]);
      }
    }
  }
}

TEST(FrameRender, GraphicsRowsAreShownTwice) {
  VideoMemory screen;
  screen.mode = 8;
  screen.pixel(0, 0) = 4;
  screen.pixel(639, 199) = 15;
  screen.pixel(100, 50) = 9;
  // The cell's character and colours must leave no trace in the frame, which the loop at the end
  // checks.
  screen.cell(1, 1) = Cell{'A', 14, 1, true};  // text in mode 8 is already in the pixels
  const Frame frame = render(screen);
  struct Probe {
    int x, y;
    uint32_t colour;
  };
  // Picture pixel (100, 50) lands on frame rows 100 and 101, so rows 99 and 102 must stay colour
  // 0. The last pixel, (639, 199), ends on rows 398 and 399.
  const Probe probes[] = {
      {0, 0, kPalette[4]},      {0, 1, kPalette[4]},     {1, 0, kPalette[0]},
      {0, 2, kPalette[0]},      {100, 100, kPalette[9]}, {100, 101, kPalette[9]},
      {100, 99, kPalette[0]},   {100, 102, kPalette[0]}, {639, 398, kPalette[15]},
      {639, 399, kPalette[15]}, {638, 399, kPalette[0]},
  };
  for (const Probe& p : probes) {
    EXPECT_EQ(at(frame, p.x, p.y), p.colour) << p.x << "," << p.y;
  }
  // Starts at 2 to stay clear of picture pixel (0, 0), which fills frame rows 0 and 1.
  for (int y = 2; y < 16; ++y) {
    for (int x = 2; x < 8; ++x) ASSERT_EQ(at(frame, x, y), kPalette[0]) << x << "," << y;
  }
}

TEST(FrameRender, BlinkMattersOnlyForBlinkingTextOrACursor) {
  struct Case {
    int mode;
    uint8_t foreground;
    bool cursor;
    bool blinks;
  };
  // 23 is colour 7 with blinking: it counts in text mode but not in mode 8, while a visible cursor
  // counts in both.
  const Case cases[] = {
      {0, 7, false, false},  {0, 23, false, true}, {0, 7, true, true},
      {8, 23, false, false}, {8, 7, true, true},
  };
  for (const Case& c : cases) {
    VideoMemory screen;
    screen.mode = c.mode;
    screen.cell(12, 40).foreground = c.foreground;
    screen.cursorVisible = c.cursor;
    EXPECT_EQ(screenBlinks(screen), c.blinks)
        << "mode " << c.mode << " fg " << int(c.foreground) << " cursor " << c.cursor;
  }
}

// Drawing part of the screen gives the whole drawing's pixels there and
// touches nothing else, the cursor included.
TEST(FrameRender, AnAreaIsDrawnAsTheWholeScreenDrawsIt) {
  // The second area covers rows 2 to 4 and columns 4 to 8 and so holds the cursor at (3, 6), as
  // the full grid does. The other three leave it out, and it must not appear for them.
  const CellArea areas[] = {
      {1, 1, 1, 1}, {2, 4, 3, 5}, {25, 80, 1, 1}, {1, 1, 25, 80}, {7, 1, 1, 80}};
  for (int mode : {0, 8}) {
    VideoMemory screen;
    screen.mode = mode;
    for (int i = 0; i < kRows * kColumns; ++i) {
      // The 2000 cells run through all 256 characters, the blinking foregrounds from 16 up and the
      // backgrounds above 7 that get masked.
      screen.cells[i] = Cell{static_cast<uint8_t>(i % 256), static_cast<uint8_t>(i % 32),
                             static_cast<uint8_t>(i % 16), false};
    }
    // The value before the remainder grows by 2 or 3 at each step, so neighbouring pixels in a row
    // differ and a cell shifted sideways would show.
    for (int i = 0; i < kPixelWidth * kPixelHeight; ++i) screen.pixels[i] = (i * 7 / 3) % 16;
    screen.cursorVisible = true;
    screen.cursorRow = 3;
    screen.cursorColumn = 6;
    for (const CellArea& area : areas) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " area " << area.row << ","
                                      << area.column << " " << area.rows << "x" << area.columns);
      const Frame whole = render(screen);
      Frame part(kFramePixels, 0xDEADBEEF);
      renderArea(screen, BlinkPhase{true}, area, part);
      for (int y = 0; y < kFrameHeight; ++y) {
        for (int x = 0; x < kFrameWidth; ++x) {
          // Maps a pixel back to its 1-based cell: (47, 32) gives row 3, column 6.
          const int row = y / kGlyphRows + 1;
          const int column = x / kCellPixels + 1;
          const bool inside = row >= area.row && row < area.row + area.rows &&
                              column >= area.column && column < area.column + area.columns;
          ASSERT_EQ(at(part, x, y), inside ? at(whole, x, y) : 0xDEADBEEF) << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace zonedial::platform
