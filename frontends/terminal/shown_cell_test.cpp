/*
 * Checks how one screen cell becomes a glyph with foreground, background and blink, by comparing
 * results with tables of expected values. Picture tests paint the pixels of one cell through
 * pictureOf and read them back through shownCell or pictureCell. The mask tests start from the dot
 * mask and ask for its glyph in each set. The last two tests cover colouring the blanks along a
 * row and replacing glyphs by ASCII. The tests share no state: each builds its own screens, rows
 * or masks.
 */
#include "frontends/terminal/shown_cell.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zonedial::platform {
namespace {

// A mode-8 screen whose cell at row 1, column 1 is painted by `paint`
// (x, y within the cell -> colour).
VideoMemory pictureOf(const std::function<uint8_t(int, int)>& paint) {
  VideoMemory screen;
  screen.mode = 8;
  for (int y = 0; y < kCellPixels; ++y) {
    // Cell (1, 1) starts at pixel (0, 0), so cell and screen coordinates agree; painting another
    // cell would need an offset.
    for (int x = 0; x < kCellPixels; ++x) screen.pixel(x, y) = paint(x, y);
  }
  return screen;
}

TEST(ShownCell, TextModeColours) {
  struct Case {
    uint8_t foreground, background;
    ShownCell expected;
  };
  const Case cases[] = {
      {13, 8, {U'A', 13, 0, false}},  // a background shows only its low three bits
      {20, 3, {U'A', 4, 3, true}},    // 16-31 blink in colour - 16
      {31, 15, {U'A', 15, 7, true}},
      {7, 0, {U'A', 7, 0, false}},
  };
  for (const Case& c : cases) {
    VideoMemory screen;
    screen.cell(3, 4) = {'A', c.foreground, c.background, false};
    // The casts matter: a uint8_t would print as a character.
    EXPECT_EQ(shownCell(screen, 3, 4), c.expected) << int(c.foreground) << "/" << int(c.background);
  }
}

TEST(ShownCell, GraphicsTextCellShowsItsCharacterOverThePicture) {
  VideoMemory screen = pictureOf([](int, int) { return 3; });
  screen.cell(1, 1) = {'7', 15, 4, true};
  // The background is 0, neither the stored 4 nor the picture's 3. The extra parentheses keep the
  // commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(shownCell(screen, 1, 1), (ShownCell{U'7', 15, 0, false}));
  screen.cell(1, 1).text = false;
  // The '7' is still stored, but with the flag off the pixels decide: a single colour gives a
  // blank with equal foreground and background.
  EXPECT_EQ(shownCell(screen, 1, 1), (ShownCell{U' ', 3, 3, false}));
}

TEST(ShownCell, PictureCellsKeepThinLinesInTheirColour) {
  struct Case {
    std::string name;
    std::function<uint8_t(int, int)> paint;
    ShownCell expected;
  };
  // A braille dot stands for 4 by 2 pixels. The line at y == 4 falls in the third dot row, dots 3
  // and 6, hence U+2824. In the last case colour 1 has 8 pixels and black 24, yet 1 becomes the
  // foreground.
  const Case cases[] = {
      {"plain panel", [](int, int) { return 3; }, {U' ', 3, 3, false}},
      {"horizontal line", [](int, int y) { return y == 4 ? 1 : 3; }, {U'\u2824', 1, 3, false}},
      {"vertical line", [](int x, int) { return x == 1 ? 4 : 3; }, {U'\u2847', 4, 3, false}},
      {"single pixel",
       [](int x, int y) { return x == 7 && y == 7 ? 10 : 0; },
       {U'\u2880', 10, 0, false}},
      {"filled left half", [](int x, int) { return x < 4 ? 3 : 0; }, {U'\u258C', 3, 0, false}},
      {"filled lower half", [](int, int y) { return y >= 4 ? 5 : 0; }, {U'\u2584', 5, 0, false}},
      // Panel edge with its frame: the frame line wins over the black margin.
      {"three colours",
       [](int x, int) { return x < 4    ? 3
                               : x == 4 ? 1
                                        : 0; },
       {U'\u28B8', 1, 3, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pictureCell(pictureOf(c.paint), 1, 1), c.expected) << c.name;
  }
}

TEST(ShownCell, HalfBlocksKeepEveryLine) {
  struct Case {
    // Bits 0-3 are the left dot column from top to bottom, bits 4-7 the right one.
    uint8_t mask;
    char32_t expected;
  };
  // A mask grows to a half that holds all its dots, or to the full block when none does: 0xFE
  // touches both columns and both halves. 0x80 fits the lower and the right half; lower wins.
  const Case cases[] = {
      {0x00, U' '},      {0x44, U'\u2584'}, {0x11, U'\u2580'}, {0x0F, U'\u258C'},
      {0x80, U'\u2584'}, {0xF0, U'\u2590'}, {0xFE, U'\u2588'},
  };
  for (const Case& c : cases) EXPECT_EQ(halfBlockGlyph(c.mask), c.expected) << int(c.mask);
  const VideoMemory line = pictureOf([](int x, int) { return x == 1 ? 4 : 3; });
  EXPECT_EQ(pictureCell(line, 1, 1, GlyphSet::halfBlocks), (ShownCell{U'\u258C', 4, 3, false}));
}

TEST(ShownCell, QuadrantsKeepEveryLine) {
  struct Case {
    uint8_t mask;
    char32_t expected;
  };
  // One dot lights its whole quadrant: 0x81 has bit 0 (upper left) and bit 7 (lower right), giving
  // the diagonal U+259A.
  const Case cases[] = {
      {0x00, U' '},      {0xFF, U'\u2588'}, {0x01, U'\u2598'}, {0x02, U'\u2598'},
      {0x04, U'\u2596'}, {0x80, U'\u2597'}, {0x10, U'\u259D'}, {0x0F, U'\u258C'},
      {0x22, U'\u2580'}, {0x44, U'\u2584'}, {0x81, U'\u259A'}, {0x18, U'\u259E'},
  };
  for (const Case& c : cases) EXPECT_EQ(quadrantGlyph(c.mask), c.expected) << int(c.mask);
  // A one-pixel line in a cell: braille by default, a quadrant column with quadrants.
  const VideoMemory line = pictureOf([](int x, int) { return x == 1 ? 4 : 3; });
  EXPECT_EQ(pictureCell(line, 1, 1, GlyphSet::quadrants), (ShownCell{U'\u258C', 4, 3, false}));
  const VideoMemory dot = pictureOf([](int x, int y) { return x == 7 && y == 7 ? 10 : 0; });
  EXPECT_EQ(pictureCell(dot, 1, 1, GlyphSet::quadrants), (ShownCell{U'\u2597', 10, 0, false}));
}

TEST(ShownCell, MaskGlyphs) {
  struct Case {
    uint8_t mask;
    bool solid;
    char32_t expected;
  };
  // Solid masks use block glyphs where whole quadrants are filled; 0x01 fills half a quadrant, so
  // it stays braille even when solid.
  const Case cases[] = {
      {0x00, true, U' '},      {0xFF, true, U'\u2588'},  {0xFF, false, U'\u28FF'},
      {0x0F, true, U'\u258C'}, {0x0F, false, U'\u2847'}, {0x33, true, U'\u2580'},
      {0x03, true, U'\u2598'}, {0xC0, true, U'\u2597'},  {0x01, true, U'\u2801'},
      {0x3C, true, U'\u259E'}, {0x80, false, U'\u2880'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(maskGlyph(c.mask, c.solid), c.expected) << int(c.mask) << " " << c.solid;
  }
}

// Each character of `text` in foreground from `colours` ('a' + colour), on black.
std::vector<ShownCell> row(const std::string& text, const std::string& colours) {
  std::vector<ShownCell> cells;
  // `colours` must be at least as long as `text`, since both are read at the same index.
  for (size_t i = 0; i < text.size(); ++i) {
    cells.push_back(
        {static_cast<char32_t>(text[i]), static_cast<uint8_t>(colours[i] - 'a'), 0, false});
  }
  return cells;
}

std::string foregrounds(const std::vector<ShownCell>& cells) {
  std::string out;
  for (const ShownCell& cell : cells) out += static_cast<char>('a' + cell.foreground);
  return out;
}

TEST(ShownCell, BlanksTakeColoursThatSaveChanges) {
  struct Case {
    std::string text, colours, expected;
  };
  // 'h' is colour 7, the fixed one; 'p' is 15.
  const Case cases[] = {
      {"ab  cd", "pppppp", "pppppp"},  // between words of one colour
      {"ab  cd", "ppaann", "pphhnn"},  // between different colours: the fixed one
      {"ab    ", "pppppp", "pphhhh"},  // trailing: typing on does not recolour them
      {"  ab", "pppp", "hhpp"},        // leading
      {"a b", "pkp", "ppp"},           // whatever colour the blank was written in
  };
  for (const Case& c : cases) {
    auto cells = row(c.text, c.colours);
    colourBlanks(cells);
    EXPECT_EQ(foregrounds(cells), c.expected) << c.text << " " << c.colours;
  }
  auto blinking = row("a a", "pap");
  // Both neighbours have colour 15, so blink alone keeps the blank from joining them.
  blinking[0].blink = true;
  colourBlanks(blinking);
  EXPECT_FALSE(blinking[1].blink) << "blink differs on either side";
  EXPECT_EQ(blinking[1].foreground, 7);
}

TEST(ShownCell, AsciiStandIns) {
  struct Case {
    char32_t glyph;
    char expected;
  };
  // U+2800 is braille without dots, so it must become a space and not the '.' of other braille.
  const Case cases[] = {{U'a', 'a'},      {U'\u2588', '#'}, {U'\u2591', ':'}, {U'\u2847', '.'},
                        {U'\u2800', ' '}, {U'\u2500', '-'}, {U'\u2551', '|'}, {U'\u2554', '+'},
                        {U'\u263A', '?'}, {U'\u00A0', ' '}};
  for (const Case& c : cases) EXPECT_EQ(asciiStandIn(c.glyph), c.expected) << int(c.glyph);
}

}  // namespace
}  // namespace zonedial::platform
