/*
 * Runs the printer through scripted events and compares all the bytes it would put on a terminal.
 * A case is a list of Op values made with at() and op(); run() turns them into output steps or
 * direct calls on a new LinePrinter and joins the results with what the terminal itself echoed.
 * Because the whole text is compared, a missing newline, a doubled blank line or a stray blank
 * shows up as a failure. The last test calls the printer directly, for a note in the middle of a
 * row.
 */
#include "frontends/common/line_printer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zonedial::platform {
namespace {

// One thing that happens to the printer; `text` is code page 437.
struct Op {
  // The kinds up to picture become steps for follow(); those from flush on are calls the front-end
  // makes itself when the program waits, is answered or ends.
  enum Kind {
    write,
    lineEnd,
    clear,
    scroll,
    picture,
    flush,
    prompt,
    keyWait,
    entered,
    moved,
    finish
  };
  Kind kind;
  // Read by write alone, as the place of the text's first character.
  int row = 0;
  int column = 0;
  // The characters of a write or the words of a picture. For entered and moved it is what the
  // terminal echoed, which joins the output without conversion.
  std::string text;
};

// Text written from one place onwards, its columns counting up without wrapping. A text that goes
// on in the next row needs a second at().
Op at(int row, int column, std::string text) {
  return {Op::write, row, column, std::move(text)};
}
// Any event without a place on the screen; row and column stay 0 and are not read.
Op op(Op::Kind kind, std::string text = {}) {
  return {kind, 0, 0, std::move(text)};
}

// Feeds the ops as the console would make them and collects what is written.
std::string run(const std::vector<Op>& ops) {
  LinePrinter printer;
  std::string out;
  for (const Op& o : ops) {
    // New for each op, so no place or words carry over from the one before.
    OutputStep step;
    switch (o.kind) {
      case Op::write:
        // One step per character, as follow() takes them. Columns may run past 80: "question" with
        // its 118 blanks ends at column 126, and the printer keeps the part off the grid in the
        // line's text without storing it in a cell.
        for (std::size_t i = 0; i < o.text.size(); ++i) {
          step.kind = OutputStep::Kind::character;
          step.row = o.row;
          step.column = o.column + static_cast<int>(i);
          step.character = static_cast<uint8_t>(o.text[i]);
          out += printer.follow(step);
        }
        break;
      case Op::lineEnd:
        step.kind = OutputStep::Kind::lineEnd;
        out += printer.follow(step);
        break;
      case Op::clear:
        step.kind = OutputStep::Kind::clear;
        out += printer.follow(step);
        break;
      case Op::scroll:
        step.kind = OutputStep::Kind::scroll;
        out += printer.follow(step);
        break;
      case Op::picture:
        step.kind = OutputStep::Kind::picture;
        step.words = o.text;
        out += printer.follow(step);
        break;
      case Op::flush:
        out += printer.flush();
        break;
      case Op::prompt:
        out += printer.promptForLine();
        break;
      case Op::keyWait:
        out += printer.promptForKey();
        break;
      case Op::entered:
        // Added before entered() is called, which tells the printer that this newline is already
        // on the terminal.
        out += o.text;  // what the terminal echoed
        printer.entered();
        break;
      case Op::moved:
        // The echo leaves the cursor behind "^C" and no newline follows it, so the next line must
        // bring its own.
        out += o.text;
        printer.cursorMoved();
        break;
      case Op::finish:
        out += printer.finish();
        break;
    }
  }
  return out;
}

// One script and the exact UTF-8 it must give; the name identifies it when it fails.
struct Case {
  const char* name;
  std::vector<Op> ops;
  std::string expected;
};

// Four bytes between 219 and 223, two spaces and one more such byte, so blockRow() accepts the
// row. Outside a picture the same row must come out as UTF-8, three bytes for each block.
const std::string kBlocks = "\xDD\xDC\xDB\xDF  \xDB";

// Two traces show how the state carries over. In the scrolling case "abc" on row 24 is printed and
// moves to row 23; writing it there again matches the cells and gives nothing, while row 24 is now
// blank, so the third "abc" is printed. In the wrapped break case 77 letters and "? " fill 79
// columns, the echo closes the line, and "*" at column 80 opens a new one that goes on at row 2,
// column 1, giving "*Break*" in one piece.
TEST(LinePrinter, Cases) {
  // Several cases form pairs that mark the limits of one rule: the same jump with and without a
  // filled row, the same repaint with and without a change, and block rows during a picture, after
  // its pause and after a clear. A change to one rule should be checked against both sides of its
  // pair.
  const std::vector<Case> cases = {
      {"a line as written, trailing blanks dropped, leading kept",
       {at(1, 1, "   of   "), op(Op::lineEnd)},
       "   of\n"},
      {"an empty line is a blank line", {at(1, 1, "a"), op(Op::lineEnd), op(Op::lineEnd)}, "a\n\n"},
      {"blank lines never come two in a row",
       {at(1, 1, "a"), op(Op::lineEnd), op(Op::lineEnd), op(Op::clear), at(2, 1, "    "),
        op(Op::lineEnd), at(3, 1, "b"), op(Op::lineEnd)},
       "a\n\nb\n"},
      {"no blank line before the first words",
       {op(Op::clear), op(Op::lineEnd), op(Op::clear), at(1, 1, "a"), op(Op::lineEnd)},
       "a\n"},
      {"a clear after words is one blank line",
       {at(1, 1, "a"), op(Op::lineEnd), op(Op::clear), op(Op::clear), at(1, 1, "b"),
        op(Op::lineEnd)},
       "a\n\nb\n"},
      {"text that wraps at column 80 stays one line",
       {at(1, 75, "abcdef"), at(2, 1, "ghi"), op(Op::lineEnd)},
       "abcdefghi\n"},
      {"a wrap that scrolls stays one line too",
       {at(24, 78, "abc"), op(Op::scroll), at(24, 1, "def"), op(Op::lineEnd)},
       "abcdef\n"},
      {"the row's blanks after the words of a wrapped text are dropped",
       {at(1, 1, "question" + std::string(72 + 46, ' ')), op(Op::lineEnd), at(3, 1, "? "),
        op(Op::prompt)},
       "question\n? "},
      {"a prompt's answer is followed on the same line when it wraps",
       {at(1, 1, std::string(77, 'q') + "? "), op(Op::prompt), op(Op::moved, "^C"), at(1, 80, "*"),
        at(2, 1, "Break*"), op(Op::lineEnd)},
       std::string(77, 'q') + "? ^C\n*Break*\n"},
      {"a row that does not follow the filled one ends the line",
       {at(1, 75, "abcdef"), at(3, 1, "ghi"), op(Op::lineEnd)},
       "abcdef\nghi\n"},
      {"text written where the cursor was moved comes out in the order written",
       {at(2, 1, "second row"), op(Op::lineEnd), at(1, 1, " 241 is in Brea"), op(Op::lineEnd)},
       "second row\n 241 is in Brea\n"},
      {"a row repainted with what it holds gives nothing",
       {at(3, 1, "Main Menu"), op(Op::lineEnd), at(3, 1, "Main Menu"), op(Op::lineEnd),
        at(4, 1, "next"), op(Op::lineEnd)},
       "Main Menu\nnext\n"},
      {"a row changed by the repaint is written whole",
       {at(3, 1, "Main Menu"), op(Op::lineEnd), at(3, 1, "Main Mode"), op(Op::lineEnd)},
       "Main Menu\nMain Mode\n"},
      {"after a clear the same text is new again",
       {at(1, 1, "Options"), op(Op::lineEnd), op(Op::clear), at(1, 1, "Options"), op(Op::lineEnd)},
       "Options\n\nOptions\n"},
      {"scrolling moves what the rows hold",
       {at(24, 1, "abc"), op(Op::lineEnd), op(Op::scroll), at(23, 1, "abc"), op(Op::lineEnd),
        at(24, 1, "abc"), op(Op::lineEnd)},
       "abc\nabc\n"},
      {"a picture is its words; its block rows are not written",
       {op(Op::picture, "LOCAL, in large letters"), at(2, 1, kBlocks), op(Op::lineEnd),
        at(3, 1, kBlocks), op(Op::lineEnd), at(4, 1, "  Zonedial 2.0"), op(Op::lineEnd)},
       "LOCAL, in large letters\n  Zonedial 2.0\n"},
      {"block rows after the picture's pause are written",
       {op(Op::picture, "words"), op(Op::flush), at(2, 1, kBlocks), op(Op::lineEnd)},
       "words\n\xE2\x96\x8C\xE2\x96\x84\xE2\x96\x88\xE2\x96\x80  \xE2\x96\x88\n"},
      {"a clear ends the picture too",
       {op(Op::picture, "words"), op(Op::clear), at(1, 1, kBlocks), op(Op::lineEnd)},
       "words\n\n\xE2\x96\x8C\xE2\x96\x84\xE2\x96\x88\xE2\x96\x80  \xE2\x96\x88\n"},
      {"a prompt goes out with its blank, and the answer's line end is the user's",
       {at(5, 1, "Press the number of your choice: "), op(Op::prompt), op(Op::entered, "1\n"),
        op(Op::lineEnd), at(6, 1, "next"), op(Op::lineEnd)},
       "Press the number of your choice: 1\nnext\n"},
      {"an empty prompt at the start of a row reads on a fresh line",
       {at(1, 1, "x"), op(Op::lineEnd), op(Op::prompt), op(Op::entered, "y\n"), op(Op::lineEnd),
        op(Op::lineEnd)},
       "x\ny\n\n"},
      {"a refused entry: the blank row and Redo from start follow the answer",
       {at(4, 1, "? "), op(Op::prompt), op(Op::entered, "12a\n"), op(Op::lineEnd), op(Op::lineEnd),
        at(6, 1, "Redo from start"), op(Op::lineEnd), at(7, 1, "? "), op(Op::prompt)},
       "? 12a\n\nRedo from start\n? "},
      {"a wait for a key after a whole line",
       {at(17, 1, "Press any key to continue..."), op(Op::lineEnd), op(Op::keyWait),
        op(Op::entered, "\n"), op(Op::lineEnd), at(19, 1, "more"), op(Op::lineEnd)},
       "Press any key to continue...\n(press Enter)\n\nmore\n"},
      {"a wait for a key in the middle of a row ends it; the row's own end gives nothing",
       {at(25, 1, "Press any key . . ."), op(Op::keyWait), op(Op::entered, "\n"), op(Op::lineEnd),
        at(24, 1, "next"), op(Op::lineEnd)},
       "Press any key . . .\n(press Enter)\nnext\n"},
      {"a pause writes the partial line, and the rest continues it",
       {at(1, 1, "abc "), op(Op::flush), at(1, 5, "def"), op(Op::lineEnd)},
       "abc def\n"},
      {"a partial line of blanks waits for its words",
       {at(1, 1, "           "), op(Op::flush), at(1, 12, " TALMOREX "), op(Op::lineEnd)},
       "            TALMOREX\n"},
      {"after the terminal echoed ^C, *Break* starts a fresh line",
       {at(4, 1, "? "), op(Op::prompt), op(Op::moved, "^C"), at(4, 3, "*Break*"), op(Op::lineEnd),
        op(Op::finish)},
       "? ^C\n*Break*\n"},
      {"the end leaves the cursor at the start of a line",
       {at(1, 1, "Hit any key"), op(Op::finish)},
       "Hit any key\n"},
      {"every byte is its glyph: no control character reaches the terminal",
       {at(1, 1, "[PAUSE\xC4\xC4Press ENTER] \x1B[2J \x07"), op(Op::lineEnd)},
       "[PAUSE\xE2\x94\x80\xE2\x94\x80Press ENTER] \xE2\x86\x90[2J \xE2\x80\xA2\n"},
  };
  // run() makes a new printer each time, so no case depends on another, and a failed one does not
  // stop the rest.
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.ops), c.expected) << c.name;
  }
}

// A note splits the row it interrupts: "a" is ended first, and "b" starts a new line although it
// stands in the very next column.
TEST(LinePrinter, NotesStandOnTheirOwnLine) {
  LinePrinter printer;
  // One step serves all the calls, so fields not set again keep their values; the second character
  // still has the kind and row of the first.
  OutputStep step;
  step.kind = OutputStep::Kind::character;
  step.row = 1;
  step.column = 1;
  step.character = 'a';
  std::string out = printer.follow(step);
  out += printer.note(kTunePlays);
  // This would continue the line after "a", had note() not closed it.
  step.column = 2;
  step.character = 'b';
  out += printer.follow(step);
  step.kind = OutputStep::Kind::lineEnd;
  out += printer.follow(step);
  EXPECT_EQ(out, "a\n(a short tune plays)\nb\n");
}

}  // namespace
}  // namespace zonedial::platform
