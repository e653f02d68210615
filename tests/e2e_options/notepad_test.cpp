// The notepad through the headless interface, started from the options menu:
// its menu, write, read, add, the directory listing, the shell and the pauses,
// checking the screens and the bytes of the message files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e_options/expect_rows.h"
#include "tests/e2e_options/headless_run.h"

namespace zonedial::e2e {
namespace {

// Sends typed keys to the built program and compares the screens it leaves, row by row, and the
// message files, byte by byte, with what is expected. The tests share the menu rows and prompts
// below and reach the notepad through toNotepad. Each case has a fresh WorkDir, whose settings and
// message files must be in place before the run. Afterwards a test finds a snapshot by a text on
// it, steps on with nextAfter and compares rows. A pointer to a snapshot is asserted non-null
// before use, since a missing screen gives null.
const std::vector<std::string> kNotepadMenu = {
    "                             Main Menu",
    "",
    "",
    "             1) Write a Message        2) Read a Message",
    "",
    "             3) Shell to DOS           4) Quit",
    "",
    "             5) Add to a Message",
    "",
    "",
    "Press the number of your choice:",
};
// Must stay equal to the last row of kNotepadMenu: a repeated prompt is expected as this text.
constexpr std::string_view kChoice = "Press the number of your choice:";
constexpr std::string_view kContinue = "Press ENTER to continue...";
// The two joining characters are U+2500 box-drawing lines, not hyphens, so a look-alike fails the
// comparison.
constexpr std::string_view kPauseLine = "[PAUSE\u2500\u2500Press ENTER]";

// The keys that open the notepad from start-up.
std::string toNotepad(std::string_view keys) {
  // N and its line end answer the options menu, so the given keys must start with an answer to the
  // notepad menu. With no keys the run gets no further than that menu.
  return std::string(kToOptions) + "N\n" + std::string(keys);
}

RunResult runNotepadKeys(const WorkDir& dir, std::string_view keys) {
  return runBuiltProgram(dir, toNotepad(keys));
}

TEST(Notepad, MenuRowByRow) {
  WorkDir dir;
  dir.writeSettings();
  const auto run = runNotepadKeys(dir, "");
  const auto* menu = run.find("Main Menu");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->event, "input");
  expectRows(*menu, 1, kNotepadMenu, true);
  EXPECT_EQ(menu->cursorRow, 11);
  // The prompt is 32 characters long and a blank follows it, so typing starts in column 34.
  EXPECT_EQ(menu->cursorColumn, 34);
}

struct BadChoice {
  std::string typed;
  std::vector<std::string> below;  // rows from 12 on before the choice prompt comes again
};

TEST(Notepad, ChoicesOutsideOneToFiveAskAgainBelowWithoutRedrawing) {
  // 0 and 6 lie just outside the range. 32767, the largest signed 16-bit integer, still passes as
  // a number and brings only the prompt again, while 99999 brings Overflow first. "2,3" fails
  // because it holds two items where one is asked for.
  const std::vector<BadChoice> choices = {
      {"0", {}},
      {"6", {}},
      {"-1", {}},
      {"32767", {}},
      {"abc", {"", "Redo from start"}},
      {"2,3", {"", "Redo from start"}},
      {"99999", {"", "Overflow", "Redo from start"}},
  };
  for (const auto& choice : choices) {
    WorkDir dir;
    dir.writeSettings();
    const auto run = runNotepadKeys(dir, choice.typed + "\n");
    const auto* menu = run.find("Main Menu");
    ASSERT_NE(menu, nullptr);
    const auto* again = nextAfter(run, menu);
    ASSERT_NE(again, nullptr) << choice.typed;
    auto expected = kNotepadMenu;
    // The typed text stays on row 11, one blank after the prompt. For "abc" row 12 is then blank,
    // row 13 reads "Redo from start" and the prompt returns on row 14; for "0" it returns on row
    // 12.
    expected.back() += " " + choice.typed;
    expected.insert(expected.end(), choice.below.begin(), choice.below.end());
    expected.emplace_back(kChoice);
    expectRows(*again, 1, expected, true);
    EXPECT_EQ(again->cursorColumn, 34) << choice.typed;
  }
}

TEST(Notepad, QuitReturnsToTheOptionsMenu) {
  WorkDir dir;
  dir.writeSettings();
  const auto run = runNotepadKeys(dir, "4\n");
  const auto* menu = run.find("Main Menu");
  ASSERT_NE(menu, nullptr);
  const auto* next = nextAfter(run, menu);
  ASSERT_NE(next, nullptr);
  // Row 15 is the last row of the options menu. It must hold the prompt without the N typed
  // earlier, so this is a newly drawn menu.
  EXPECT_EQ(next->row(15), "What do you want to do?");
}

struct TypedLine {
  std::string typed;
  std::string stored;
};

TEST(Notepad, WriteStoresEachLineQuotedWithCrLfUntilExactlyEnd) {
  // The last five are near misses of END in case, punctuation, a leading blank or length, and must
  // be stored like other text. Quotes inside a line are stored as typed, not doubled.
  const std::vector<TypedLine> lines = {
      {"Hello, world", "\"Hello, world\"\r\n"},
      {"  padded  ", "\"  padded  \"\r\n"},
      {"", "\"\"\r\n"},
      {"say \"hi\" twice", "\"say \"hi\" twice\"\r\n"},
      {"end", "\"end\"\r\n"},
      {"End", "\"End\"\r\n"},
      {"END.", "\"END.\"\r\n"},
      {" END", "\" END\"\r\n"},
      {"ENDING", "\"ENDING\"\r\n"},
  };
  WorkDir dir;
  dir.writeSettings();
  std::string keys = "1\nMSG.TXT\n";
  std::string bytes;
  for (const auto& line : lines) {
    keys += line.typed + "\n";
    bytes += line.stored;
  }
  const auto run = runNotepadKeys(dir, keys + "END\n");
  // Comparing the whole file also shows that END itself is not stored and that no end mark follows
  // the last line.
  EXPECT_EQ(dir.read("MSG.TXT"), bytes);

  const auto* first = run.find("Press ENTER at the end of each line.");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->event, "input");
  expectRows(*first, 1,
             {"Press ENTER at the end of each line.",
              "Type END in capital letters at the beginning of a new line to end.", ">"},
             true);
  EXPECT_EQ(first->cursorRow, 3);
  // The sign stands in column 1 and a blank in column 2, so typing starts in column 3.
  EXPECT_EQ(first->cursorColumn, 3);
  const auto* name = run.find("Enter filename to be saved under (8 character maximum):");
  ASSERT_NE(name, nullptr);
  expectRows(*name, 1, {"Enter filename to be saved under (8 character maximum):"}, true);
  // After END the notepad menu comes back.
  EXPECT_TRUE(run.last().shows("Main Menu"));
}

TEST(Notepad, EndAsTheFirstLineLeavesAnEmptyFile) {
  WorkDir dir;
  dir.writeSettings();
  dir.write("OLD.TXT", "\"old text\"\r\n");
  // OLD.TXT shows that writing replaces earlier text, NEW.TXT that a file is made even when no
  // line is stored. A missing file would not compare equal to the empty string, because read gives
  // an optional.
  runNotepadKeys(dir, "1\nOLD.TXT\nEND\n1\nNEW.TXT\nEND\n");
  EXPECT_EQ(dir.read("OLD.TXT"), "");
  EXPECT_EQ(dir.read("NEW.TXT"), "");
}

TEST(Notepad, WriteTakesMoreThanFiftyLines) {
  WorkDir dir;
  dir.writeSettings();
  std::string keys = "1\nLONG\n";
  std::string bytes;
  // Sixty lines also exceed the 25 rows of the screen, so storing must not depend on what is still
  // visible.
  for (int i = 1; i <= 60; ++i) {
    keys += "line " + std::to_string(i) + "\n";
    bytes += "\"line " + std::to_string(i) + "\"\r\n";
  }
  runNotepadKeys(dir, keys + "END\n");
  EXPECT_EQ(dir.read("LONG"), bytes);
}

struct Shown {
  std::string name;
  std::string bytes;
  std::vector<std::string> rows;  // one per item
};

TEST(Notepad, ReadShowsOneItemPerRowThenTwoBlankRowsAndTheContinuePrompt) {
  // A quoted item ends at the next quote: "say "hi" twice" gives say, and the rest becomes an
  // unquoted item that keeps its quotes. Outside quotes a comma separates items and leading blanks
  // go. A lone LF ends no item, so three such lines join into one row. The zero-byte case needs
  // the explicit length 5, or the string would stop at the zero.
  const std::vector<Shown> files = {
      {"written", "\"Hello, world\"\r\n\"  both ends  \"\r\n", {"Hello, world", "  both ends"}},
      {"foreign", "alpha, beta\r\n", {"alpha", "beta"}},
      {"inner quotes", "\"say \"hi\" twice\"\r\n", {"say", "hi\" twice\""}},
      {"empty", "", {}},
      {"only a line end", "\r\n", {""}},
      {"empty quoted", "\"\"\r\n", {""}},
      {"no final line end", "x\r\ny", {"x", "y"}},
      {"lf only", "one\ntwo\nthree\n", {"onetwothree"}},
      {"ctrl-z ends the data", "a\r\n\x1a\r\nb\r\n", {"a"}},
      {"zero bytes dropped", std::string("a\0b\r\n", 5), {"ab"}},
      {"leading tab dropped", "\tx,  y  \r\n", {"x", "y"}},
  };
  for (const auto& file : files) {
    WorkDir dir;
    dir.writeSettings();
    dir.write("M", file.bytes);
    const auto run = runNotepadKeys(dir, "2\nM\n\n");
    const auto* shown = run.find(kContinue);
    ASSERT_NE(shown, nullptr) << file.name;
    auto expected = file.rows;
    // The rows start at the top of the screen, so an empty file puts the prompt on row 3. The
    // prompt is converted because a string_view does not turn into a std::string by itself.
    expected.insert(expected.end(), {"", "", std::string(kContinue)});
    expectRows(*shown, 1, expected, true);
    // ENTER clears the screen and the notepad menu follows.
    const auto* next = nextAfter(run, shown);
    ASSERT_NE(next, nullptr) << file.name;
    expectRows(*next, 1, kNotepadMenu, true);
  }
}

std::string numberedLines(int count) {
  std::string bytes;
  // Numbering from 1 makes an item's number its position, which the pause checks rely on.
  for (int i = 1; i <= count; ++i) bytes += "\"item " + std::to_string(i) + "\"\r\n";
  return bytes;
}

TEST(Notepad, ReadPausesAfterEveryTwentiethItemUpToTheHundredth) {
  struct Case {
    int items;
    int pauses;
  };
  // The pauses are items / 20, but at most five: 19 gives 0, 21 gives 1, and 130 gives 5 although
  // it holds six full twenties.
  for (const auto c : {Case{19, 0}, Case{20, 1}, Case{21, 1}, Case{60, 3}, Case{130, 5}}) {
    WorkDir dir;
    dir.writeSettings();
    dir.write("M", numberedLines(c.items));
    // Each pause is answered by a key other than ENTER.
    const auto run = runNotepadKeys(dir, "2\nM\n" + std::string(c.pauses, 'k') + "\n");
    std::vector<const Snapshot*> pauses;
    for (const auto& s : run.snapshots) {
      // A pause waits for a single key and is recorded as "key", so counting these events counts
      // the pauses.
      if (s.event == "key") pauses.push_back(&s);
    }
    ASSERT_EQ(static_cast<int>(pauses.size()), c.pauses) << c.items;
    for (std::size_t p = 0; p < pauses.size(); ++p) {
      // The pause line comes right after item 20, 40, ...
      const auto& s = *pauses[p];
      // The cursor already stands below the pause line. At the first pause item 20 is on row 20,
      // the pause line on row 21 and the cursor on row 22. Later pauses come after scrolling, so
      // rows are counted back from the cursor.
      const int row = s.cursorRow - 1;
      EXPECT_EQ(s.row(row), kPauseLine) << c.items << " pause " << p + 1;
      EXPECT_EQ(s.row(row - 1), "item " + std::to_string(20 * (p + 1))) << c.items;
    }
    const auto* end = run.find(kContinue);
    ASSERT_NE(end, nullptr) << c.items;
    const int last = end->cursorRow;
    EXPECT_EQ(end->row(last), kContinue);
    EXPECT_EQ(end->row(last - 1), "");
    EXPECT_EQ(end->row(last - 2), "");
    // When a pause follows the last item, its line stands above the two blank rows instead of that
    // item. This holds for 20 and 60; 130 is no multiple of 20.
    const bool pausedLast = c.items % 20 == 0 && c.items <= 100;
    EXPECT_EQ(end->row(last - 3),
              pausedLast ? std::string(kPauseLine) : "item " + std::to_string(c.items))
        << c.items;
  }
}

TEST(Notepad, EmptyNameAtReadOrAddGoesBackToTheMenu) {
  // The loop variable is a std::string so that the keys can be appended with +, which two literals
  // do not allow.
  for (const std::string choice : {"2", "5"}) {
    WorkDir dir;
    dir.writeSettings();
    const auto run = runNotepadKeys(dir, choice + "\n\n");
    // This ending is common to the prompts for reading and adding, so one search serves both
    // choices.
    const auto* prompt = run.find("or ? for a list:");
    ASSERT_NE(prompt, nullptr) << choice;
    const auto* next = nextAfter(run, prompt);
    ASSERT_NE(next, nullptr) << choice;
    expectRows(*next, 1, kNotepadMenu, true);
  }
}

TEST(Notepad, AddShowsTheFileThenAppendsTypedLinesBelowTheAddPrompt) {
  WorkDir dir;
  dir.writeSettings();
  dir.write("M", "\"first\"\r\nsecond, third\r\n");
  // The empty line answers "Press ENTER to add...", and only then are lines taken for the file.
  const auto run = runNotepadKeys(dir, "5\nM\n\nfourth, too\nEND\n");
  // The old bytes stay as they were, the unquoted second line included; only the new line gets
  // quotes, which keep its comma inside one item.
  EXPECT_EQ(dir.read("M"), "\"first\"\r\nsecond, third\r\n\"fourth, too\"\r\n");
  const auto* addPrompt = run.find("Enter filename to add to, or ? for a list:");
  ASSERT_NE(addPrompt, nullptr);
  expectRows(*addPrompt, 1, {"Enter filename to add to, or ? for a list:"}, true);
  const auto* lines = run.find(">");
  ASSERT_NE(lines, nullptr);
  expectRows(*lines, 1, {"first", "second", "third", "", "", "Press ENTER to add...", ">"}, true);
  const auto* second = nextAfter(run, lines);
  ASSERT_NE(second, nullptr);
  expectRows(*second, 7, {"> fourth, too", ">"}, true);
}

TEST(Notepad, AddToAFileEndingInCtrlZWritesAtTheCtrlZ) {
  WorkDir dir;
  dir.writeSettings();
  dir.write("M", "\"a\"\r\n\x1a");
  runNotepadKeys(dir, "5\nM\n\nb\nEND\n");
  // The new line replaces the Ctrl-Z. Written after it, the line would be lost to reading, which
  // stops at that byte.
  EXPECT_EQ(dir.read("M"), "\"a\"\r\n\"b\"\r\n");
}

TEST(Notepad, QuestionMarkListsTheDirectoryThenAsksForANameAgain) {
  for (const std::string choice : {"2", "5"}) {
    WorkDir dir;
    dir.writeSettings();
    dir.write("LISTED.TXT", "");
    // The name prompt gets ?, the listing gets ENTER, and the run then stops at the second name
    // prompt with no keys left.
    const auto run = runNotepadKeys(dir, choice + "\n?\n\n");
    const auto* listing = run.find(kContinue);
    ASSERT_NE(listing, nullptr) << choice;
    EXPECT_TRUE(listing->shows("LISTED")) << choice;
    EXPECT_EQ(listing->row(listing->cursorRow), kContinue) << choice;
    EXPECT_EQ(listing->row(listing->cursorRow - 1), "") << choice;
    const auto* again = nextAfter(run, listing);
    ASSERT_NE(again, nullptr) << choice;
    EXPECT_EQ(again->event, "input");
    EXPECT_TRUE(again->row(1).starts_with("Enter filename to ")) << choice;
    expectRows(*again, 2, {}, true);
  }
}

TEST(Notepad, ShellChoiceRunsTheCommandInterpreterThenTheMenu) {
  WorkDir dir;
  dir.writeSettings();
  dir.writeExecutable("shell.sh", "#!/bin/sh\necho ran >> shell.log\n");
  RunOptions options;
  // The program takes its interpreter from COMSPEC. The script appends to its log, so exactly one
  // "ran" shows exactly one start.
  options.environment["COMSPEC"] = (dir.path() / "shell.sh").string();
  const auto run = runBuiltProgram(dir, toNotepad("3\n"), options);
  EXPECT_EQ(dir.read("shell.log"), "ran\n");
  const auto* child = run.find("Type EXIT to return");
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->event, "child");
  expectRows(*child, 1, {"Type EXIT to return"}, true);
  const auto* next = nextAfter(run, child);
  ASSERT_NE(next, nullptr);
  expectRows(*next, 1, kNotepadMenu, true);
}

}  // namespace
}  // namespace zonedial::e2e
