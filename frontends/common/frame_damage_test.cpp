/*
 * Tests the damage mask in two ways and the rectangles by example. Each Case prepares a screen,
 * changes a copy and names the expected cells; then both screens go through renderScreen, and a
 * cell the mask leaves out must have equal pixels. So the mask is held to the listed cells and
 * also to the actual drawing. The area cases build a mask directly and compare the resulting
 * CellArea list.
 */
#include "frontends/common/frame_damage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace zonedial::platform {
namespace {

using Frame = std::vector<uint32_t>;
using Cells = std::set<std::pair<int, int>>;  // (row, column)

Frame render(const VideoMemory& screen, BlinkPhase phase) {
  Frame frame(kFramePixels);
  renderScreen(screen, phase, frame);
  return frame;
}

// The frame gives a cell kGlyphRows lines of kCellPixels pixels. Row and column count from 1, so
// cell (2, 3) starts kGlyphRows lines down and 2 * kCellPixels pixels in.
bool sameCellPixels(const Frame& a, const Frame& b, int row, int column) {
  for (int y = 0; y < kGlyphRows; ++y) {
    for (int x = 0; x < kCellPixels; ++x) {
      const int at = ((row - 1) * kGlyphRows + y) * kFrameWidth + (column - 1) * kCellPixels + x;
      if (a[at] != b[at]) return false;
    }
  }
  return true;
}

// Turns the mask into a set of pairs, so it can be compared with the cells a case lists.
Cells cellsOf(const CellMask& mask) {
  Cells cells;
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      if (mask.test((row - 1) * kColumns + column - 1)) cells.insert({row, column});
    }
  }
  return cells;
}

struct Case {
  const char* what;
  std::function<void(VideoMemory&)> before;
  bool beforeOn;
  std::function<void(VideoMemory&)> after;  // applied to a copy of "before"
  bool afterOn;
  Cells want;
};

// Stores the position unclamped, so a case can place the cursor in column 81.
void textCursorAt(VideoMemory& screen, int row, int column) {
  screen.cursorVisible = true;
  screen.cursorRow = row;
  screen.cursorColumn = column;
}

TEST(FrameDamage, CountsTheCellsWhosePixelsChangeAndNoOthers) {
  const auto nothing = [](VideoMemory&) {};
  const auto graphics = [](VideoMemory& s) { s.mode = 8; };
  const Case cases[] = {
      {"the same screen", nothing, true, nothing, true, {}},
      {"a character",
       nothing,
       true,
       [](VideoMemory& s) { s.cell(3, 5).character = 'x'; },
       true,
       {{3, 5}}},
      {"a colour",
       nothing,
       true,
       [](VideoMemory& s) { s.cell(25, 80).foreground = 12; },
       true,
       {{25, 80}}},
      {"a blink toggle: the blinking cell and the cursor",
       [](VideoMemory& s) {
         // Foreground 30 is above 15 and so blinks; the toggle changes this cell and hides the
         // cursor, and nothing else.
         s.cell(3, 5) = Cell{'A', 30, 1, false};
         textCursorAt(s, 10, 20);
       },
       true,
       nothing,
       false,
       {{3, 5}, {10, 20}}},
      {"a toggle with nothing blinking", nothing, true, nothing, false, {}},
      {"the cursor moves",
       [](VideoMemory& s) { textCursorAt(s, 1, 1); },
       true,
       [](VideoMemory& s) { s.cursorColumn = 2; },
       true,
       {{1, 1}, {1, 2}}},
      {"the cursor moves while hidden by the blink",
       [](VideoMemory& s) { textCursorAt(s, 1, 1); },
       false,
       [](VideoMemory& s) { s.cursorColumn = 2; },
       false,
       {}},
      {"the cursor past the end shows in the last column",
       [](VideoMemory& s) { textCursorAt(s, 4, 80); },
       true,
       [](VideoMemory& s) { s.cursorColumn = 81; },
       true,
       {}},
      {"the cursor goes from the last column to the next row",
       [](VideoMemory& s) { textCursorAt(s, 4, 81); },
       true,
       [](VideoMemory& s) {
         // Column 81 was shown in column 80, so the cell that loses the cursor is (4, 80), not the
         // stored position.
         s.cursorRow = 5;
         s.cursorColumn = 1;
       },
       true,
       {{4, 80}, {5, 1}}},
      {"the cursor's cell changes colour",
       [](VideoMemory& s) { textCursorAt(s, 7, 7); },
       true,
       [](VideoMemory& s) { s.cell(7, 7).foreground = 4; },
       true,
       {{7, 7}}},
      {"a picture pixel",
       graphics,
       true,
       [](VideoMemory& s) { s.pixel(9, 8) = 3; },
       true,
       {{2, 2}}},
      {"the last picture pixel",
       graphics,
       true,
       [](VideoMemory& s) { s.pixel(639, 199) = 1; },
       true,
       {{25, 80}}},
      {"a cell of mode 8 that the picture does not show",
       graphics,
       true,
       [](VideoMemory& s) { s.cell(2, 2).character = 'x'; },
       true,
       {}},
      {"a blink toggle in mode 8: only the cursor",
       [](VideoMemory& s) {
         s.mode = 8;
         // Would blink in a text mode, but mode 8 compares only picture pixels, so this cell must
         // stay out of the mask.
         s.cell(3, 5).foreground = 30;
         textCursorAt(s, 12, 40);
       },
       true,
       nothing,
       false,
       {{12, 40}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto before = std::make_unique<VideoMemory>();
    c.before(*before);
    // Copied after the preparation, so the two screens differ by the case's own change alone.
    auto after = std::make_unique<VideoMemory>(*before);
    c.after(*after);
    const CellMask mask = changedCells(*before, {c.beforeOn}, *after, {c.afterOn});
    // EXPECT lets the pixel comparison below run even when the mask is wrong.
    EXPECT_EQ(cellsOf(mask), c.want);
    // Whatever the mask leaves out must look the same.
    const Frame was = render(*before, {c.beforeOn});
    const Frame is = render(*after, {c.afterOn});
    for (int row = 1; row <= kRows; ++row) {
      for (int column = 1; column <= kColumns; ++column) {
        // Marked cells are passed over: the mask may count a cell whose pixels turn out equal, but
        // may not miss one that differs.
        if (mask.test((row - 1) * kColumns + column - 1)) continue;
        ASSERT_TRUE(sameCellPixels(was, is, row, column)) << row << "," << column;
      }
    }
  }
}

TEST(FrameDamage, AModeChangeRedrawsEverything) {
  auto before = std::make_unique<VideoMemory>();
  auto after = std::make_unique<VideoMemory>();
  after->mode = 8;
  // Apart from the mode both screens are fresh and equal, so the full mask comes from the mode
  // test alone.
  EXPECT_TRUE(changedCells(*before, {true}, *after, {true}).all());
}

TEST(FrameDamage, AreasCoverExactlyTheChangedCells) {
  struct AreaCase {
    const char* what;
    Cells cells;
    // Each area is row, column, rows, columns: the block of three rows by two cells becomes {4, 5,
    // 3, 2}. Vector equality checks the order too.
    std::vector<CellArea> want;
  };
  const AreaCase cases[] = {
      {"none", {}, {}},
      {"one cell", {{10, 20}}, {{10, 20, 1, 1}}},
      {"a run", {{1, 1}, {1, 2}, {1, 3}}, {{1, 1, 1, 3}}},
      {"two runs on a row", {{1, 1}, {1, 3}}, {{1, 1, 1, 1}, {1, 3, 1, 1}}},
      {"a block", {{4, 5}, {4, 6}, {5, 5}, {5, 6}, {6, 5}, {6, 6}}, {{4, 5, 3, 2}}},
      {"an L", {{4, 5}, {5, 5}, {5, 6}}, {{4, 5, 1, 1}, {5, 5, 1, 2}}},
      {"a gap between rows", {{4, 5}, {6, 5}}, {{4, 5, 1, 1}, {6, 5, 1, 1}}},
      {"the corners",
       {{1, 1}, {1, 80}, {25, 1}, {25, 80}},
       {{1, 1, 1, 1}, {1, 80, 1, 1}, {25, 1, 1, 1}, {25, 80, 1, 1}}},
  };
  for (const AreaCase& c : cases) {
    SCOPED_TRACE(c.what);
    CellMask mask;
    for (const auto& [row, column] : c.cells) mask.set((row - 1) * kColumns + column - 1);
    EXPECT_EQ(changedAreas(mask), c.want);
  }
  // All 25 rows give the same run of 80 cells, which join into one area; it must equal a default
  // CellArea, so the defaults have to mean the whole screen.
  EXPECT_EQ(changedAreas(CellMask().set()), std::vector<CellArea>{CellArea{}});
}

}  // namespace
}  // namespace zonedial::platform
