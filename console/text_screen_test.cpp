/*
 * Checks the text screen and the line editor that echoes onto it, mostly by reading the video
 * memory back after a few calls. The fixture's screen has no follower, so its text is written by
 * runs of a row in mode 0. Other tests attach a scripted front-end, which forces the
 * character-by-character way, and compare the resulting cells or the steps told. Expected
 * positions count rows and columns from 1, with column 81 standing for a full row whose wrap is
 * still due.
 */
#include "console/text_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "console/line_editor.h"
#include "console/testing/scripted_frontend.h"

namespace zonedial {
namespace {

using platform::Key;

// Reads rows through cell(), so its checks hold wherever the ring of rows stands.
class TextScreenTest : public ::testing::Test {
 protected:
  std::string row(int r) const {
    std::string s;
    for (int c = 1; c <= platform::kColumns; ++c) s += static_cast<char>(vm.cell(r, c).character);
    // For a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
    // empty.
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  std::pair<int, int> cursor() const { return {vm.cursorRow, vm.cursorColumn}; }
  // Follows the long-text rule: the break has to come before the write, since it depends on the
  // room left in the row.
  void printLine(std::string_view text) {
    screen.breakBefore(text.size());
    screen.write(text);
    screen.lineEnd();
  }

  // Declared before the screen, which keeps a reference to it and so must be built after it.
  platform::VideoMemory vm;
  TextScreen screen{vm};
};

TEST_F(TextScreenTest, WrapAndLineEndRules) {
  struct Case {
    std::size_t length;
    int startColumn;
    std::pair<int, int> cursorAfterLine;
  };
  // 80 characters with a line end use one row; 126 fill a row and 46 cells of the next; a
  // text that does not fit in the rest of the row starts on a new row.
  const Case cases[] = {{80, 1, {2, 1}}, {126, 1, {3, 1}}, {10, 75, {3, 1}}, {5, 75, {2, 1}}};
  // From column 75 there is room for 6. A text of 10 first breaks to row 2 and its line end goes
  // to row 3; a text of 5 stays on row 1 and ends on row 2. The 80 characters stop in column 81,
  // so their line end moves down one row, not two.
  for (const auto& c : cases) {
    screen.clear();
    screen.moveCursor(1, c.startColumn);
    printLine(std::string(c.length, 'x'));
    EXPECT_EQ(cursor(), c.cursorAfterLine) << c.length << " from " << c.startColumn;
  }
  screen.clear();
  printLine(std::string(126, 'y'));
  EXPECT_EQ(row(1), std::string(80, 'y'));
  EXPECT_EQ(row(2), std::string(46, 'y'));
}

TEST_F(TextScreenTest, RowsOneToTwentyFourScrollRowTwentyFiveStays) {
  screen.moveCursor(25, 1);
  screen.write("bottom");
  screen.moveCursor(1, 1);
  for (int i = 1; i <= 24; ++i) printLine("line " + std::to_string(i));
  EXPECT_EQ(cursor(), (std::pair{24, 1}));
  EXPECT_EQ(row(1), "line 2");
  EXPECT_EQ(row(23), "line 24");
  EXPECT_EQ(row(24), "");
  EXPECT_EQ(row(25), "bottom");
  // A line end from row 25 also scrolls rows 1-24 and lands on row 24.
  screen.moveCursor(25, 7);
  screen.lineEnd();
  EXPECT_EQ(cursor(), (std::pair{24, 1}));
  EXPECT_EQ(row(25), "bottom");
}

// Rows 1-24 are kept as a ring: wherever the ring stands, cell() and the
// settled cells both read the rows in order, and row 25 never moves.
TEST_F(TextScreenTest, ManyScrollsKeepTheRowsInOrder) {
  // From row 1, n lines scroll n - 23 times: 23 lines not at all, 24 once, 47 exactly 24 times, a
  // full turn of the ring, and 48 one step beyond it. The first round thus tries the ring at its
  // start, just off it and after whole turns.
  for (int lines : {23, 24, 25, 47, 48, 100}) {
    screen.clear();
    screen.moveCursor(25, 1);
    screen.write("bottom");
    screen.moveCursor(1, 1);
    int printed = 0;
    // Checked once with the ring where the lines left it, and once after more
    // lines scrolled a settled screen.
    for (int round = 0; round < 2; ++round) {
      for (int i = 0; i < lines; ++i) printLine("line " + std::to_string(++printed));
      // The last line end leaves the cursor on a blank row 24, so at most 23 lines can be seen.
      const int shown = std::min(printed, 23);
      const auto expected = [&](int r) {
        return r <= shown ? "line " + std::to_string(printed - shown + r) : std::string();
      };
      for (int r = 1; r <= 24; ++r) EXPECT_EQ(row(r), expected(r)) << lines << " row " << r;
      // From here the cells are read by plain index, which matches the row order only once the
      // ring is settled.
      vm.settle();
      for (int r = 1; r <= 24; ++r) {
        std::string stored;
        for (int c = 0; c < platform::kColumns; ++c) {
          stored += static_cast<char>(vm.cells[(r - 1) * platform::kColumns + c].character);
        }
        EXPECT_EQ(stored.substr(0, stored.find_last_not_of(' ') + 1), expected(r))
            << lines << " settled row " << r;
      }
      EXPECT_EQ(row(25), "bottom") << lines;
    }
  }
}

// Text written a row at a time (no follower) leaves the cells and the cursor
// exactly as text told to a follower a character at a time.
TEST(TextScreenRows, WrittenWholeOrByCharacterAlike) {
  struct Case {
    const char* name;
    std::function<void(TextScreen&)> write;
  };
  const std::vector<Case> cases = {
      {"a row ending in column 80, then one more",
       [](TextScreen& s) {
         // The six characters fill columns 75 to 80, and the wrap is left for the next write,
         // which puts "g" in row 6, column 1.
         s.moveCursor(5, 75);
         s.write("abcdef");
         s.write("g");
       }},
      {"a text of many rows from row 20 scrolls",
       [](TextScreen& s) {
         s.moveCursor(20, 3);
         // Row 20 takes 78 characters and rows 21 to 24 take 320. The last 102 need two more rows,
         // so the screen scrolls twice and the cursor ends in row 24, column 23.
         s.write(std::string(500, 'w'));
       }},
      {"colours change between texts and fill the new rows",
       [](TextScreen& s) {
         s.setColors(14, 1);
         s.moveCursor(24, 70);
         // Eleven characters fit in columns 70 to 80. The other 19 follow a scroll whose new row
         // is blanked in 14 on 1, while the line end below scrolls in a row of 3 on 5.
         s.write(std::string(30, 'c'));
         s.setColors(3, 5);
         s.lineEnd();
         s.write("after");
       }},
      {"on row 25 a wrap scrolls rows 1-24",
       [](TextScreen& s) {
         s.moveCursor(25, 78);
         // "wxy" fills row 25, then the wrap scrolls and puts "z" in row 24, column 1.
         s.write("wxyz");
       }},
      {"the cursor just past column 80 stays there until more text",
       [](TextScreen& s) {
         s.moveCursor(1, 1);
         s.write(std::string(80, 'e'));
         // An empty text must not carry out the wrap that is due, so the cursor has to stay in
         // column 81.
         s.write("");
       }},
  };
  for (const Case& c : cases) {
    platform::VideoMemory whole;
    platform::VideoMemory byCharacter;
    fakes::ScriptedFrontend follower;
    TextScreen wholeScreen(whole);
    // The follower is the only difference between the two screens, and it alone makes write() go
    // through putCharacter.
    TextScreen characterScreen(byCharacter, &follower);
    c.write(wholeScreen);
    c.write(characterScreen);
    // The cells are compared in storage order, so both rings are first brought into row order.
    whole.settle();
    byCharacter.settle();
    EXPECT_EQ(whole.cells, byCharacter.cells) << c.name;
    EXPECT_EQ(std::pair(whole.cursorRow, whole.cursorColumn),
              std::pair(byCharacter.cursorRow, byCharacter.cursorColumn))
        << c.name;
  }
}

TEST_F(TextScreenTest, ClearAndScrollUseTheColoursInForce) {
  screen.setColors(13, 8);
  screen.clear();
  EXPECT_EQ(vm.cell(25, 80).foreground, 13);
  EXPECT_EQ(vm.cell(25, 80).background, 8);
  screen.setColors(4, 1);
  screen.moveCursor(24, 1);
  // The scroll brings in a row in the new colours, and the old row 24 moves to row 23 with its
  // background of 8 unchanged.
  screen.lineEnd();
  EXPECT_EQ(vm.cell(24, 1).background, 1);
  EXPECT_EQ(vm.cell(23, 1).background, 8);
}

TEST_F(TextScreenTest, ModeSwitchClearsAndResetsColours) {
  screen.setColors(3, 8);
  screen.setMode(8);
  EXPECT_EQ(screen.foreground(), 15);
  EXPECT_EQ(screen.background(), 0);
  screen.write("A");
  // Counts the pixels of colour 15 in the top left 8x8 square, where the glyph for row 1, column 1
  // is drawn.
  int lit = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) lit += vm.pixel(x, y) == 15;
  EXPECT_GT(lit, 8) << "the glyph is drawn in the foreground colour";
  EXPECT_TRUE(vm.cell(1, 1).text);
  screen.setMode(0);
  EXPECT_EQ(screen.foreground(), 7);
  EXPECT_EQ(row(1), "");
  EXPECT_EQ(cursor(), (std::pair{1, 1}));
}

class LineEditorTest : public TextScreenTest {
 protected:
  // Starts a new editor at the current cursor for each call and reports the outcome of the last
  // key only. With no keys the outcome stays editing.
  std::string type(std::initializer_list<Key> keys, LineEditor::Outcome* last = nullptr) {
    LineEditor editor(screen);
    LineEditor::Outcome outcome = LineEditor::Outcome::editing;
    for (Key k : keys) outcome = editor.feed(k);
    if (last) *last = outcome;
    return editor.text();
  }
  static Key ch(char c) { return Key::character(static_cast<uint8_t>(c)); }
  static Key ext(uint8_t scan) { return Key::extended(scan); }
};

TEST_F(LineEditorTest, EditingKeys) {
  namespace s = platform::scan;
  struct Case {
    const char* name;
    std::initializer_list<Key> keys;
    const char* text;
  };
  const Case cases[] = {
      {"plain", {ch('1'), ch('2'), ch('3')}, "123"},
      {"backspace", {ch('1'), ch('2'), Key::character(8), ch('3')}, "13"},
      {"overwrite at start", {ch('a'), ch('b'), ch('c'), ext(s::kHome), ch('X')}, "Xbc"},
      {"insert toggled", {ch('a'), ch('c'), ext(s::kLeft), ext(s::kInsert), ch('b')}, "abc"},
      {"delete", {ch('a'), ch('b'), ch('c'), ext(s::kHome), ext(s::kDelete)}, "bc"},
      {"end then type", {ch('a'), ext(s::kHome), ext(s::kEnd), ch('b')}, "ab"},
      {"escape erases", {ch('a'), ch('b'), Key::character(27), ch('c')}, "c"},
      {"right stops at end", {ch('a'), ext(s::kRight), ext(s::kRight), ch('b')}, "ab"},
      {"backspace at start", {Key::character(8), ch('a')}, "a"},
  };
  for (const auto& c : cases) {
    // Also homes the cursor, so each entry starts in row 1, column 1 and can be compared with the
    // whole row.
    screen.clear();
    EXPECT_EQ(type(c.keys), c.text) << c.name;
    // The echo is checked as well as the text: a character deleted from the entry but left on the
    // screen would show here.
    EXPECT_EQ(row(1), c.text) << c.name;
  }
}

TEST_F(LineEditorTest, EnterAndBreak) {
  LineEditor::Outcome outcome{};
  type({ch('5'), Key::character(13)}, &outcome);
  EXPECT_EQ(outcome, LineEditor::Outcome::entered);
  // Character 3 is what Ctrl-C types; it must end the entry just as the separate Ctrl-Break key
  // does.
  type({ch('5'), Key::character(3)}, &outcome);
  EXPECT_EQ(outcome, LineEditor::Outcome::breakRequested);
  type({Key::ctrlBreak()}, &outcome);
  EXPECT_EQ(outcome, LineEditor::Outcome::breakRequested);
}

TEST_F(LineEditorTest, HoldsAtMost255AndBeeps) {
  LineEditor editor(screen);
  for (int i = 0; i < 255; ++i) editor.feed(ch('x'));
  EXPECT_FALSE(editor.takeBeep());
  // The 256th character is refused: it sets the beep and leaves the text as it was.
  editor.feed(ch('y'));
  EXPECT_TRUE(editor.takeBeep());
  EXPECT_EQ(editor.text(), std::string(255, 'x'));
  // Overwriting inside a full entry still works.
  editor.feed(ext(platform::scan::kHome));
  editor.feed(ch('z'));
  // Passes only if the earlier takeBeep() also cleared the beep and overwriting does not set it
  // again.
  EXPECT_FALSE(editor.takeBeep());
  EXPECT_EQ(editor.text()[0], 'z');
}

TEST_F(LineEditorTest, LongEntryOnTheLastRowScrollsTheScreen) {
  screen.moveCursor(1, 1);
  screen.write("top");
  screen.moveCursor(24, 71);
  type({});
  LineEditor editor(screen);
  for (int i = 0; i < 20; ++i) editor.feed(ch('q'));
  // Ten characters fit in columns 71 to 80 of row 24. The eleventh scrolls that part up to row 23,
  // and the other ten end with the cursor in column 11.
  EXPECT_EQ(row(23), std::string(70, ' ') + std::string(10, 'q'));
  EXPECT_EQ(row(24), std::string(10, 'q'));
  EXPECT_EQ(cursor(), (std::pair{24, 11}));
  // The same scroll pushed "top" off the screen.
  EXPECT_EQ(row(1), "");
}

TEST_F(LineEditorTest, EntryEndingInColumn80LeavesCursorInColumn81) {
  screen.moveCursor(3, 79);
  LineEditor editor(screen);
  editor.feed(ch('a'));
  editor.feed(ch('b'));
  // The full row must not wrap by itself, or the line end after Enter would land on row 5 instead
  // of row 4.
  EXPECT_EQ(cursor(), (std::pair{3, 81}));
  editor.feed(Key::character(13));
  screen.lineEnd();
  EXPECT_EQ(cursor(), (std::pair{4, 1}));
}

}  // namespace
}  // namespace zonedial

namespace zonedial {
namespace {

// Remembers the output steps a front-end is told, as short texts.
class FollowingFrontend : public fakes::ScriptedFrontend {
 public:
  void follow(const platform::OutputStep& step) override {
    using Kind = platform::OutputStep::Kind;
    switch (step.kind) {
      case Kind::character:
        // An 'a' put in row 3, column 79 is kept as "a@3,79"; the other text steps are kept
        // without a position.
        steps.push_back(std::string(1, static_cast<char>(step.character)) + "@" +
                        std::to_string(step.row) + "," + std::to_string(step.column));
        break;
      case Kind::lineEnd:
        steps.emplace_back("end");
        break;
      case Kind::scroll:
        steps.emplace_back("scroll");
        break;
      case Kind::clear:
        steps.emplace_back("clear");
        break;
      case Kind::picture:
        steps.push_back("picture " + std::string(step.words));
        break;
    }
  }
  std::vector<std::string> steps;
};

TEST(TextScreenFollowed, EachStepWhereItLands) {
  struct Case {
    const char* name;
    std::function<void(TextScreen&)> write;
    std::vector<std::string> steps;
  };
  const std::vector<Case> cases = {
      {"characters at the cursor, then the line end",
       [](TextScreen& s) {
         // Moving the cursor adds no step of its own; a follower learns of it from the position in
         // the next character step.
         s.moveCursor(3, 79);
         s.write("ab");
         s.lineEnd();
       },
       {"a@3,79", "b@3,80", "end"}},
      {"a wrap lands in column 1 of the next row",
       [](TextScreen& s) {
         s.moveCursor(3, 80);
         s.write("ab");
       },
       {"a@3,80", "b@4,1"}},
      {"a line end on row 24 scrolls after it",
       [](TextScreen& s) {
         s.moveCursor(24, 1);
         s.write("a");
         // The line end is told before nextRow runs, so "end" comes ahead of the "scroll" it
         // causes.
         s.lineEnd();
         s.write("b");
       },
       {"a@24,1", "end", "scroll", "b@24,1"}},
      {"a wrap on row 24 scrolls before the character lands",
       [](TextScreen& s) {
         s.moveCursor(24, 80);
         // "a" fills column 80 without scrolling. Only "b" brings the wrap, so "scroll" stands
         // between the two characters.
         s.write("ab");
       },
       {"a@24,80", "scroll", "b@24,1"}},
      {"a clear, and a mode switch's clear",
       [](TextScreen& s) {
         s.clear();
         // The mode switch also sets the colours and empties the picture, but its one step is the
         // clear.
         s.setMode(8);
       },
       {"clear", "clear"}},
      {"cells put without the cursor (the line editor's echo) are not told",
       [](TextScreen& s) {
         s.setCell(5, 5, 'x');
         LineEditor editor(s);
         editor.feed(Key::character('y'));
       },
       {}},
  };
  for (const Case& c : cases) {
    platform::VideoMemory vm;
    // New for each case, so the list of steps starts empty.
    FollowingFrontend frontend;
    TextScreen screen(vm, &frontend);
    c.write(screen);
    EXPECT_EQ(frontend.steps, c.steps) << c.name;
  }
}

}  // namespace
}  // namespace zonedial
