#include "frontends/terminal/terminal_style.h"

#include <gtest/gtest.h>

namespace zonedial::platform {
namespace {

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
  const int sixteen = terminalStyle({U'x', 12, 1, false}, ColourDepth::sixteen).pair;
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
