#include "platform/child/child_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace zonedial::platform {
namespace {

std::string rowText(const VideoMemory& screen, int row) {
  std::string text;
  for (int column = 1; column <= kColumns; ++column) {
    text += static_cast<char>(screen.cell(row, column).character);
  }
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// A screen whose every row says which row it is, in colours no child would choose.
VideoMemory numberedScreen() {
  VideoMemory screen;
  for (int row = 1; row <= kRows; ++row) {
    const std::string label = "row " + std::to_string(row);
    for (int column = 1; column <= kColumns; ++column) {
      const char c = column <= static_cast<int>(label.size()) ? label[column - 1] : ' ';
      screen.cell(row, column) = Cell{static_cast<uint8_t>(c), 29, 8, true};
    }
  }
  return screen;
}

VideoMemory childOutput(VideoMemory screen, std::string_view bytes, TextColours colours = {15, 1}) {
  ChildScreen child(screen, colours);
  child.feed(bytes);
  child.land(screen);
  return screen;
}

TEST(ChildScreenTest, TextLandsAtOurCursorInTheColoursInForce) {
  VideoMemory screen = numberedScreen();
  screen.cursorRow = 3;
  screen.cursorColumn = 7;
  const VideoMemory after = childOutput(screen, "ab\r\ncd");
  EXPECT_EQ(rowText(after, 3), "row 3 ab");
  EXPECT_EQ(rowText(after, 4), "cdw 4");  // a terminal overwrites, it does not erase
  EXPECT_EQ(after.cell(3, 7), (Cell{'a', 15, 1, true}));
  EXPECT_EQ(after.cell(3, 1), screen.cell(3, 1));  // ours, untouched, blink and all
  EXPECT_EQ(after.cursorRow, 4);
  EXPECT_EQ(after.cursorColumn, 3);
}

TEST(ChildScreenTest, ScrollingMovesAllTwentyFiveRows) {
  VideoMemory screen = numberedScreen();
  screen.cursorRow = 25;
  screen.cursorColumn = 1;
  const VideoMemory after = childOutput(screen, "x\r\ny\r\nz");
  EXPECT_EQ(rowText(after, 1), "row 3");
  EXPECT_EQ(after.cell(1, 1), screen.cell(3, 1));
  EXPECT_EQ(rowText(after, 23), "xow 25");
  EXPECT_EQ(rowText(after, 24), "y");
  EXPECT_EQ(rowText(after, 25), "z");
  EXPECT_EQ(after.cell(25, 2), (Cell{' ', 15, 1, true}));  // a fresh row, colours in force
  EXPECT_EQ(after.cursorRow, 25);
}

// What a pager and a long listing write: a full page must keep its first
// line, with the prompt left on the last row.
TEST(ChildScreenTest, APageOfTwentyFourLinesLeavesThePromptOnRowTwentyFive) {
  struct Case {
    const char* name;
    std::string start;  // before the numbered lines
    int first;          // the number the lines start from
    int last;
  };
  const Case cases[] = {
      {"pager on the alternate screen", "\x1b[?1049h\x1b[H\x1b[2J", 1, 24},
      {"listing from the top", "\x1b[H\x1b[2J", 1, 24},
      {"listing that scrolls", "\x1b[25;1H", 1, 2000},
  };
  for (const Case& c : cases) {
    std::string bytes = c.start;
    for (int n = c.first; n <= c.last; ++n) bytes += std::to_string(n) + "\r\n";
    bytes += ":";
    const VideoMemory after = childOutput(numberedScreen(), bytes);
    for (int row = 1; row <= 24; ++row) {
      EXPECT_EQ(rowText(after, row), std::to_string(c.last - 24 + row)) << c.name << " row " << row;
    }
    EXPECT_EQ(rowText(after, 25), ":") << c.name;
    EXPECT_EQ(after.cursorRow, 25) << c.name;
    EXPECT_EQ(after.cursorColumn, 2) << c.name;
  }
}

TEST(ChildScreenTest, CursorPastTheLastColumnWrapsOnTheNextCharacter) {
  VideoMemory screen = numberedScreen();
  screen.cursorRow = 5;
  screen.cursorColumn = kColumns + 1;
  const VideoMemory after = childOutput(screen, "w");
  EXPECT_EQ(rowText(after, 5), "row 5");
  EXPECT_EQ(rowText(after, 6), "wow 6");
}

TEST(ChildScreenTest, ErasingGivesBlanksInTheColoursInForce) {
  const VideoMemory after = childOutput(numberedScreen(), "\x1b[2J");
  for (int row : {1, 24, 25}) {
    EXPECT_EQ(rowText(after, row), "");
    EXPECT_EQ(after.cell(row, 40), (Cell{' ', 15, 1, true}));
  }
}

TEST(ChildScreenTest, ColoursBecomeTheNearestOfOurSixteen) {
  struct Case {
    const char* sgr;
    uint8_t foreground;
    uint8_t background;
  };
  const Case cases[] = {
      {"\x1b[31m", 4, 1},                // terminal red is our 4
      {"\x1b[34;43m", 1, 6},             // blue on yellow: our 1 on brown
      {"\x1b[1;32m", 10, 1},             // bold brightens
      {"\x1b[92;104m", 10, 9},           // bright forms
      {"\x1b[7m", 0, 7},                 // reverse of the defaults: black on light grey
      {"\x1b[?5h", 0, 7},                // the whole screen reversed
      {"\x1b[7;31m", 0, 4},              // reverse of red
      {"\x1b[34m", 1, 0},                // blue text that our blue would hide
      {"\x1b[5;36m", 3 + 16, 1},         // blink
      {"\x1b[38;5;203m", 12, 1},         // 256-colour light red
      {"\x1b[38;2;250;250;90m", 14, 1},  // direct colour
      {"\x1b[48;2;0;0;160m", 15, 1},     // direct background
      {"\x1b[31m\x1b[39;49m", 15, 1},    // back to the defaults
  };
  for (const Case& c : cases) {
    const VideoMemory after = childOutput(VideoMemory{}, std::string(c.sgr) + "Q");
    EXPECT_EQ(after.cell(1, 1), (Cell{'Q', c.foreground, c.background, true})) << c.sgr + 1;
  }
}

TEST(ChildScreenTest, DefaultColoursKeepTheBlinkInForce) {
  const VideoMemory after = childOutput(VideoMemory{}, "Q", TextColours{20, 8});
  EXPECT_EQ(after.cell(1, 1), (Cell{'Q', 20, 8, true}));
}

TEST(ChildScreenTest, UnicodeBecomesCodePage437) {
  struct Case {
    const char* utf8;
    std::string cells;
  };
  const Case cases[] = {
      {"caf\xc3\xa9", "caf\x82"},
      {"\xe2\x96\x88\xe2\x94\x80", "\xdb\xc4"},  // block and line drawing
      {"\xe2\x82\xac!", "?!"},                   // no euro sign in the code page
      {"\xe2\x80\x9cso\xe2\x80\x9d", "\"so\""},  // a stand-in where one reads alike
      {"\xe6\xbc\xa2|", "? |"},                  // a wide character takes two cells
  };
  for (const Case& c : cases) {
    const VideoMemory after = childOutput(VideoMemory{}, c.utf8);
    EXPECT_EQ(rowText(after, 1), c.cells) << c.utf8;
  }
}

TEST(ChildScreenTest, TheDecGraphicsSetShowsItsNearestGlyphs) {
  struct Case {
    char selected;  // the byte written while the set is selected
    uint8_t code;   // what the cell shows
  };
  const Case cases[] = {
      {'_', '_'},  {'`', 0x04}, {'a', 0xB1}, {'b', 0x09}, {'c', 0x0C}, {'d', 0x0D}, {'e', 0x0A},
      {'f', 0xF8}, {'g', 0xF1}, {'h', 0x0A}, {'i', 0x0B}, {'j', 0xD9}, {'k', 0xBF}, {'l', 0xDA},
      {'m', 0xC0}, {'n', 0xC5}, {'o', 0xC4}, {'p', 0xC4}, {'q', 0xC4}, {'r', '_'},  {'s', '_'},
      {'t', 0xC3}, {'u', 0xB4}, {'v', 0xC1}, {'w', 0xC2}, {'x', 0xB3}, {'y', 0xF3}, {'z', 0xF2},
      {'{', 0xE3}, {'|', 0xD8}, {'}', 0x9C}, {'~', 0xFA},
  };
  for (const Case& c : cases) {
    const VideoMemory after = childOutput(VideoMemory{}, std::string("\x1b(0") + c.selected);
    EXPECT_EQ(after.cell(1, 1).character, c.code) << c.selected;
  }
  // Shifted in as G1 the same, and back to ASCII after.
  const VideoMemory after = childOutput(VideoMemory{}, "\x1b)0\x0eqx\x0fqx");
  EXPECT_EQ(rowText(after, 1), "\xc4\xb3qx");
}

TEST(ChildScreenTest, AlternateScreenGivesOurScreenBack) {
  VideoMemory screen = numberedScreen();
  screen.cursorRow = 10;
  screen.cursorColumn = 1;
  ChildScreen child(screen, {});
  child.feed("\x1b[?1049h\x1b[2J\x1b[Hfull screen");
  VideoMemory during = screen;
  child.land(during);
  EXPECT_EQ(rowText(during, 1), "full screen");
  child.feed("\x1b[?1049l");
  VideoMemory after = screen;
  child.land(after);
  EXPECT_EQ(after.cells, screen.cells);
}

TEST(ChildScreenTest, QueriesAreAnswered) {
  VideoMemory screen;
  screen.cursorRow = 7;
  screen.cursorColumn = 12;
  const struct {
    std::string query;
    std::string reply;
  } cases[] = {
      {"\x1b[6n", "\x1b[7;12R"},
      {"\x1b[c", "\x1b[?62;22c"},  // a VT220 with colours
      {"\x1b[0c", "\x1b[?62;22c"},
      {"\x1b G\x1b[c", "\x9b?62;22c"},  // in 8-bit controls once asked for them
      {"\x1b[>c", "\x1b[>0;100;0c"},    // the secondary attributes stay libvterm's
      {"\x1b[5n\x1b[c\x1b[6n", "\x1b[0n\x1b[?62;22c\x1b[7;12R"},
  };
  for (const auto& c : cases) {
    ChildScreen child(screen, {});
    child.feed(c.query);
    EXPECT_EQ(child.takeReplies(), c.reply) << c.query.substr(1);
    EXPECT_EQ(child.takeReplies(), "");
  }
}

TEST(ChildScreenTest, SequencesWithTooManyParametersAreCancelledHarmlessly) {
  using namespace std::string_literals;
  const std::string many(20, ';');
  const std::string cases[] = {
      "\x1b["s + many + "m",  "\x1b\0["s + many,        "\x1b\xa2["s + many + "\x8d;;",
      "\x1b&["s + many + "@", "\x1b[31"s + many + "1m",
  };
  for (const std::string& bytes : cases) {
    ChildScreen child(VideoMemory{}, {});
    for (std::size_t cut = 0; cut < bytes.size(); cut += 5) child.feed(bytes.substr(cut, 5));
    child.feed("m\x1b[HQ");
    VideoMemory after;
    child.land(after);
    EXPECT_EQ(after.cell(1, 1).character, 'Q');
    EXPECT_EQ(after.cell(1, 1).foreground, 7);
  }
  // Sixteen parameters are still taken.
  const VideoMemory after = childOutput(VideoMemory{}, "\x1b[0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;31mQ");
  EXPECT_EQ(after.cell(1, 1).foreground, 4);
}

TEST(ChildScreenTest, NearestPaletteIndex) {
  EXPECT_EQ(nearestPaletteIndex(0, 0, 0), 0);
  EXPECT_EQ(nearestPaletteIndex(0xAA, 0x55, 0x00), 6);
  EXPECT_EQ(nearestPaletteIndex(0xF0, 0xF0, 0xF0), 15);
  EXPECT_EQ(nearestPaletteIndex(0x60, 0x60, 0x60), 8);
}

TEST(ChildScreenTest, KeyModesFollowWhatTheChildSets) {
  struct Case {
    const char* output;
    KeyModes modes;
  };
  const Case cases[] = {
      {"", {}},
      {"\x1b[?1h", {.applicationCursor = true}},
      {"\x1b[?1h\x1b=", {.applicationCursor = true, .applicationKeypad = true}},  // smkx
      {"\x1b[?1h\x1b=\x1b[?1l\x1b>", {}},                                         // rmkx
      {"\x1b=", {.applicationKeypad = true}},
      {"\x1b=\x1b>", {}},
      {"\x1b[?2004h", {.bracketedPaste = true}},
      {"\x1b[?2004h\x1b[?2004l", {}},
      {"\x1b[20h", {.newline = true}},
      {"\x1b[20h\x1b[?1h", {.applicationCursor = true, .newline = true}},
      {"\x1b[20h\x1b[20l", {}},
      {"\x1b[?1h\x1b"
       "c",
       {}},  // a full reset
      {"\x1b=\x1b[?2004h\x1b"
       "c",
       {}},
  };
  for (const Case& c : cases) {
    ChildScreen child(VideoMemory{}, {});
    child.feed(c.output);
    EXPECT_EQ(child.keyModes(), c.modes) << c.output;
    EXPECT_EQ(child.takeReplies(), "") << c.output;  // asking sends the child nothing
  }
}

TEST(ChildScreenTest, APasteIsMarkedOnlyWhileTheChildAsksForIt) {
  ChildScreen child(VideoMemory{}, {});
  EXPECT_EQ(pasteBytes("ls", child.keyModes()), "ls");
  child.feed("\x1b[?2004h");
  EXPECT_EQ(pasteBytes("ls", child.keyModes()), "\x1b[200~ls\x1b[201~");
  child.feed("\x1b[?2004l");
  EXPECT_EQ(pasteBytes("ls", child.keyModes()), "ls");
  EXPECT_EQ(child.takeReplies(), "");
}

// Faint is shown dim (light grey as dark grey), wherever it stands in an SGR,
// but a colour's own fields are no faint.
TEST(ChildScreenTest, FaintShowsDim) {
  struct Case {
    const char* output;
    uint8_t foreground;
  };
  const Case cases[] = {
      {"\x1b[2mx", 8},          {"\x1b[02mx", 8},
      {"\x1b[1;2mx", 8},  // bold and faint: dim all the same
      {"\x1b[2;22mx", 7},       {"\x1b[2m\x1b[22mx", 7},
      {"\x1b[2m\x1b[mx", 7},    {"\x1b[2m\x1b[1mx", 8},  // bold does not end faint
      {"\x1b[38;2;2;2;2mx", 0}, {"\x1b[48;5;2mx", 7},
      {"\x1b[38;5;2;2mx", 2},  // green, then faint: green has no dim twin
      {"\x1b[38:5:9;2mx", 4},  // bright red, faint
      {"\x1b[?2mx", 7},        // no SGR
      {"\x1b[2\nmx", 8},       // a control inside acts at once, the sequence goes on
  };
  for (const Case& c : cases) {
    const VideoMemory after = childOutput(VideoMemory{}, c.output, {7, 0});
    const Cell cell = after.cell(after.cursorRow, after.cursorColumn - 1);
    EXPECT_EQ(cell.character, 'x') << c.output;
    EXPECT_EQ(cell.foreground, c.foreground) << c.output;
  }
}

TEST(ChildScreenTest, FaintSplitAcrossFeeds) {
  VideoMemory screen;
  ChildScreen child(screen, {7, 0});
  for (const char* part : {"\x1b", "[", "1;", "2", "mx"}) child.feed(part);
  child.land(screen);
  EXPECT_EQ(screen.cell(1, 1), (Cell{'x', 8, 0, true}));
}

TEST(ChildScreenTest, UnderlineAndItalicShowBright) {
  const VideoMemory after = childOutput(VideoMemory{}, "a\x1b[4mb\x1b[24;3mc\x1b[0md", {7, 1});
  EXPECT_EQ(after.cell(1, 1), (Cell{'a', 7, 1, true}));
  EXPECT_EQ(after.cell(1, 2), (Cell{'b', 15, 1, true}));
  EXPECT_EQ(after.cell(1, 3), (Cell{'c', 15, 1, true}));
  EXPECT_EQ(after.cell(1, 4), (Cell{'d', 7, 1, true}));
}

}  // namespace
}  // namespace zonedial::platform
