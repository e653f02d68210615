/*
 * Pins the mapping from palette colours to terminal colours, pairs and attributes, mostly through
 * tables of cases that call the functions directly, with no curses screen. Pair numbers are
 * checked by encoding a cell with terminalStyle and decoding it with pairColours, while colour
 * numbers and depths are compared with literal values.
 */
#include "frontends/terminal/terminal_style.h"

#include <gtest/gtest.h>

namespace zonedial::platform {
namespace {

// Getting both colours back from each pair shows that no two combinations share a number, and the
// range check shows that each number fits in pairCount: 64 for eight colours, 257 for sixteen.
TEST(TerminalStyle, PairsNameEveryColourCombinationOnce) {
  for (ColourDepth depth : {ColourDepth::eight, ColourDepth::sixteen}) {
    const int colours = depth == ColourDepth::eight ? 8 : 16;
    for (int fg = 0; fg < colours; ++fg) {
      for (int bg = 0; bg < colours; ++bg) {
        const ShownCell cell{U'x', static_cast<uint8_t>(fg), static_cast<uint8_t>(bg), false};
        const int pair = terminalStyle(cell, depth).pair;
        ASSERT_GE(pair, 0);
        ASSERT_LT(pair, pairCount(depth));
        const PairColours back = pairColours(pair, depth);
        EXPECT_EQ(back.foreground, fg);
        EXPECT_EQ(back.background, bg);
      }
    }
    // With 8 colours light grey on black is the terminal's fixed pair 0;
    // with 16, pair 0 is left to the terminal's own colours.
    const int greyOnBlack = terminalStyle({U'x', 7, 0, false}, depth).pair;
    EXPECT_EQ(greyOnBlack == 0, depth == ColourDepth::eight);
  }
}

TEST(TerminalStyle, AttributesByDepth) {
  struct Case {
    ShownCell cell;
    ColourDepth depth;
    TerminalStyle expected;
  };
  // Taken from the function itself, so the row that uses it checks the glyph and flags: colour 12
  // stays without bold at this depth, because the pair already carries the brightness.
  const int sixteen = terminalStyle({U'x', 12, 1, false}, ColourDepth::sixteen).pair;
  // Pairs for eight colours are written out as the formula: 12 on 0 is (4 ^ 7) * 8 + 0 = 24 with
  // bold. The space on background 9 takes its foreground from that background, so 3 plays no part
  // and the pair is 6 * 8 + 1 = 49. In monochrome, reverse depends on any non-zero background,
  // including the bright black 8.
  const Case cases[] = {
      // 8 colours: a bright foreground is its dark colour in bold.
      {{U'x', 12, 0, true}, ColourDepth::eight, {U'x', (4 ^ 7) * 8 + 0, true, true, false}},
      {{U'x', 4, 1, false}, ColourDepth::eight, {U'x', (4 ^ 7) * 8 + 1, false, false, false}},
      // A bright background there exists only as a bold full block.
      {{U' ', 3, 9, false}, ColourDepth::eight, {U'\u2588', (1 ^ 7) * 8 + 1, true, false, false}},
      {{U'x', 12, 1, false}, ColourDepth::sixteen, {U'x', sixteen, false, false, false}},
      {{U'x', 15, 0, false}, ColourDepth::monochrome, {U'x', 0, true, false, false}},
      {{U'x', 0, 7, true}, ColourDepth::monochrome, {U'x', 0, false, true, true}},
      {{U'x', 3, 8, false}, ColourDepth::monochrome, {U'x', 0, false, false, true}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(terminalStyle(c.cell, c.depth), c.expected)
        << int(c.cell.foreground) << "/" << int(c.cell.background) << " depth "
        << static_cast<int>(c.depth);
  }
}

TEST(TerminalStyle, ColourNumbers) {
  struct Case {
    int palette;
    ColourDepth depth;
    int expected;
  };
  // At eight colours 14 loses its bright bit and maps as 6, giving 3. At sixteen the bit is added
  // back, so 9 is 4 + 8 = 12 and 8 stays 8.
  const Case cases[] = {
      {1, ColourDepth::eight, 4},     {4, ColourDepth::eight, 1},   {14, ColourDepth::eight, 3},
      {9, ColourDepth::sixteen, 12},  {6, ColourDepth::sixteen, 3}, {8, ColourDepth::sixteen, 8},
      {15, ColourDepth::sixteen, 15}, {3, ColourDepth::sixteen, 6},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(terminalColour(c.palette, c.depth), c.expected) << c.palette;
  }
}

}  // namespace
}  // namespace zonedial::platform

namespace zonedial::platform {
namespace {

// What each of the 16 palette colours becomes with 256 colours and with
// direct colour: the nearest cube or grey entry (never 0-15, which are the
// user's), and the exact value.
TEST(TerminalStyle, PaletteIn256AndDirectColour) {
  struct Case {
    int palette;
    int cube256;
    int direct;
  };
  // The two middle greys land on the grey ramp: 0x555555 is 85, nearest to 88, the ramp's step 8,
  // giving 240. Black and white are exact cube corners, 16 and 231, and the ramp has neither
  // value.
  const Case cases[] = {
      {0, 16, 0x000000},   {1, 19, 0x0000AA},   {2, 34, 0x00AA00},   {3, 37, 0x00AAAA},
      {4, 124, 0xAA0000},  {5, 127, 0xAA00AA},  {6, 130, 0xAA5500},  {7, 248, 0xAAAAAA},
      {8, 240, 0x555555},  {9, 63, 0x5555FF},   {10, 83, 0x55FF55},  {11, 87, 0x55FFFF},
      {12, 203, 0xFF5555}, {13, 207, 0xFF55FF}, {14, 227, 0xFFFF55}, {15, 231, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(terminalColour(c.palette, ColourDepth::cube256), c.cube256) << c.palette;
    EXPECT_EQ(terminalColour(c.palette, ColourDepth::direct), c.direct) << c.palette;
  }
}

TEST(TerminalStyle, Nearest256PrefersTheCloserOfCubeAndGrey) {
  struct Case {
    uint32_t rgb;
    int expected;
  };
  // The neighbours 0x606060 and 0x646464 fall on either side of the switch. 96 is 1 from cube
  // level 95 and 2 from grey 98, so it stays at 59; 100 is 5 from 95 but 2 from 98, so it goes to
  // 232 + 9 = 241. 0x010203 stays at the cube's black, as the darkest grey is already 8.
  const Case cases[] = {
      {0x080808, 232}, {0xEEEEEE, 255}, {0x5F5F5F, 59}, {0x606060, 59},
      {0x646464, 241}, {0xFF0000, 196}, {0x010203, 16}, {0xFFFFFE, 231},
  };
  for (const Case& c : cases) EXPECT_EQ(nearest256(c.rgb), c.expected) << std::hex << c.rgb;
}

TEST(TerminalStyle, DepthFromTheDescription) {
  struct Case {
    bool monochrome;
    int colours, pairs;
    bool rgb;
    ColourDepth expected;
  };
  // Direct colour needs both the RGB flag and 0x1000000 colours; with either one missing the
  // result is cube256. The monochrome flag overrides whatever the counts say, and -1 for both
  // counts, as terminfo reports absent numbers, also means monochrome.
  const Case cases[] = {
      {false, 8, 64, false, ColourDepth::eight},
      {false, 16, 256, false, ColourDepth::eight},  // too few pairs for all combinations
      {false, 16, 65536, false, ColourDepth::sixteen},
      {false, 256, 65536, false, ColourDepth::cube256},
      {false, 256, 65536, true, ColourDepth::cube256},
      {false, 0x1000000, 65536, true, ColourDepth::direct},
      {false, 0x1000000, 65536, false, ColourDepth::cube256},
      {true, 256, 65536, false, ColourDepth::monochrome},
      {false, -1, -1, false, ColourDepth::monochrome},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(colourDepthFor(c.monochrome, c.colours, c.pairs, c.rgb), c.expected)
        << c.colours << "/" << c.pairs;
  }
}

TEST(TerminalStyle, DirectColourNames) {
  EXPECT_TRUE(directColourRequested("truecolor"));
  EXPECT_TRUE(directColourRequested("24bit"));
  EXPECT_FALSE(directColourRequested("yes"));
  EXPECT_FALSE(directColourRequested(nullptr));
  struct Case {
    const char* term;
    std::string expected;
  };
  // A colour suffix is replaced, a bare name is extended, and a name that is already direct gives
  // an empty result, so there is no second attempt with the same description. Null is treated like
  // an empty name.
  const Case cases[] = {{"xterm-256color", "xterm-direct"},
                        {"tmux-256color", "tmux-direct"},
                        {"xterm", "xterm-direct"},
                        {"xterm-direct", ""},
                        {"", ""},
                        {nullptr, ""}};
  for (const Case& c : cases) EXPECT_EQ(directTerminalName(c.term), c.expected);
}

}  // namespace
}  // namespace zonedial::platform
