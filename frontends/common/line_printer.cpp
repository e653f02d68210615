/*
 * Turns the program's screen steps into terminal text. Characters gather in line_ until a line
 * end, a jump elsewhere, a clear or a wait decides what goes out, while shown_ mirrors the
 * screen's cells so that repaints can be recognised. atLineStart_ and lastBlank_ describe the
 * terminal after everything returned so far, so the caller must write each result in order and
 * leave none out.
 */
#include "frontends/common/line_printer.h"

#include <algorithm>

#include "platform/codes/cp437.h"

namespace zonedial::platform {

namespace {

constexpr uint8_t kBlank = ' ';
// Row 25 stays where it is when the rows above it scroll.
constexpr int kLastScrollingRow = 24;

bool blank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

std::string trimmed(std::string_view text) {
  const auto end = text.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1));
}

// The shades and half and full blocks that block letters are made of.
bool blockCharacter(uint8_t code) {
  return (code >= 176 && code <= 178) || (code >= 219 && code <= 223);
}

// True for a row of block characters with or without spaces between them. One other character
// makes it false, and so does a row of spaces alone.
bool blockRow(std::string_view text) {
  bool any = false;
  for (char c : text) {
    const auto code = static_cast<uint8_t>(c);
    if (code == kBlank) continue;
    if (!blockCharacter(code)) return false;
    any = true;
  }
  return any;
}

}  // namespace

LinePrinter::LinePrinter() {
  clearShown();
}

void LinePrinter::clearShown() {
  for (auto& row : shown_) row.fill(kBlank);
}

std::string LinePrinter::follow(const OutputStep& step) {
  using Kind = OutputStep::Kind;
  switch (step.kind) {
    case Kind::character: {
      std::string out;
      // Ends the old line before character() opens a new one. The wrap test in continuesLine()
      // also moves line_ to the next row.
      if (line_.open && !continuesLine(step.row, step.column)) out = endLine();
      // The program has gone on writing, so its next line end is its own and no longer the user's
      // Enter.
      absorbLineEnd_ = false;
      character(step.row, step.column, step.character);
      return out;
    }
    case Kind::lineEnd:
      // Swallows one line end after a wait; a second one gives a blank line as usual.
      if (absorbLineEnd_) {
        absorbLineEnd_ = false;
        line_.open = false;
        return {};
      }
      if (line_.open) return endLine();
      return blankLine();
    case Kind::scroll:
      scroll();
      return {};
    case Kind::clear: {
      // Runs while picture_ is still set, so an unfinished last row of the picture is dropped and
      // not printed.
      std::string out = endLine();
      absorbLineEnd_ = false;
      picture_ = false;
      clearShown();
      return out + blankLine();
    }
    case Kind::picture: {
      // Text still open from before the picture is ended first, so it is not judged as one of the
      // picture's rows.
      std::string out = note(step.words);
      picture_ = true;
      return out;
    }
  }
  return {};
}

// Right after the last character, or on the next row after it filled its
// row: a text that wraps at column 80 is still one line.
bool LinePrinter::continuesLine(int row, int column) {
  if (row == line_.row && column == line_.nextColumn) return true;
  if (line_.nextColumn != kColumns + 1 || column != 1 || row != line_.row + 1) return false;
  // The following character comes at column 2 of the new row, and would not match if line_ kept
  // the old row.
  line_.row = row;
  return true;
}

void LinePrinter::character(int row, int column, uint8_t code) {
  if (!line_.open) line_ = Line{true, row, column, {}, 0, true};
  // A character off the grid still joins the text but has no cell to compare or store.
  if (row >= 1 && row <= kRows && column >= 1 && column <= kColumns) {
    auto& cell = shown_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
    // Compared before the cell is overwritten; one differing cell makes the whole line count as
    // new.
    if (cell != code) line_.repaint = false;
    cell = code;
  }
  line_.text += static_cast<char>(code);
  line_.nextColumn = column + 1;
}

std::string LinePrinter::endLine() {
  if (!line_.open) return {};
  line_.open = false;
  const std::string text = trimmed(line_.text);
  // Once part of the line is out, the repaint and picture rules no longer apply. After the prompt
  // "? " written is 2 but the trimmed text has 1 byte, so the size is compared first: substr
  // throws for a start past the end.
  if (line_.written > 0) {
    // Its start is out already: the rest completes that terminal line.
    const std::string rest = line_.written < text.size() ? text.substr(line_.written) : "";
    atLineStart_ = true;
    lastBlank_ = false;
    return cp437ToUtf8(rest) + "\n";
  }
  if (picture_ && blockRow(text)) return {};
  // Spaces over blank cells are a repaint too, but pass on to become a blank line.
  if (line_.repaint && !blank(text)) return {};
  return completeLine(text);
}

std::string LinePrinter::completeLine(const std::string& text) {
  if (blank(text)) return blankLine();
  lastBlank_ = false;
  std::string out = freshLine();
  out.append(cp437ToUtf8(text)).append("\n");
  atLineStart_ = true;
  return out;
}

std::string LinePrinter::blankLine() {
  // Taken even when the blank line itself is refused, since a partial line on the terminal still
  // has to be ended.
  std::string out = freshLine();
  if (lastBlank_) return out;
  lastBlank_ = true;
  atLineStart_ = true;
  return out + "\n";
}

// A newline when the terminal's cursor is not at the start of a line.
std::string LinePrinter::freshLine() {
  if (atLineStart_) return {};
  atLineStart_ = true;
  return "\n";
}

void LinePrinter::scroll() {
  // Row 1 comes round to row 24, where it is then blanked.
  std::rotate(shown_.begin(), shown_.begin() + 1, shown_.begin() + kLastScrollingRow);
  shown_[kLastScrollingRow - 1].fill(kBlank);
  // The open line moves up with its text. A line that filled row 24 is now on row 23, so a
  // character at row 24, column 1 still continues it.
  if (line_.open && line_.row <= kLastScrollingRow) --line_.row;
}

std::string LinePrinter::flush() {
  picture_ = false;
  if (!line_.open) return {};
  const std::string text = trimmed(line_.text);
  // Also covers a prompt that went out with trailing blanks, where written exceeds the trimmed
  // size.
  if (text.size() <= line_.written) return {};
  // The line stays open and pending, so leading blanks come out later together with their words.
  if (line_.written == 0 && (blank(text) || line_.repaint)) return {};
  std::string out = line_.written == 0 ? freshLine() : std::string{};
  out += cp437ToUtf8(text.substr(line_.written));
  // Trailing blanks are held back, not lost: "abc " sends 3 bytes, and a following "def" then
  // completes the line with " def".
  line_.written = text.size();
  atLineStart_ = false;
  lastBlank_ = false;
  return out;
}

std::string LinePrinter::finish() {
  // A statement of its own, because freshLine() depends on the atLineStart_ that flush() sets and
  // the operands of + have no fixed order.
  std::string out = flush();
  return out + freshLine();
}

std::string LinePrinter::promptForLine() {
  picture_ = false;
  // Set before the early return, as Enter also ends an answer to an empty prompt.
  absorbLineEnd_ = true;
  if (!line_.open) return freshLine();
  std::string out = line_.written == 0 ? freshLine() : std::string{};
  // Untrimmed, and written even when it repaints the row, since the user must see the prompt.
  out += cp437ToUtf8(std::string_view(line_.text).substr(line_.written));
  line_.written = line_.text.size();
  if (!line_.text.empty()) atLineStart_ = false;
  lastBlank_ = false;
  return out;
}

std::string LinePrinter::promptForKey() {
  picture_ = false;
  // The row the wait interrupts is ended by the user's Enter, not again by the program.
  const bool lineWasOpen = line_.open;
  // Closes line_, which is why lineWasOpen is read before it.
  std::string out = endLine();
  absorbLineEnd_ = lineWasOpen;
  out += freshLine() + std::string(kPressEnter);
  atLineStart_ = false;
  lastBlank_ = false;
  return out;
}

void LinePrinter::entered() {
  atLineStart_ = true;
  lastBlank_ = false;
}

// Closes the line without endLine(), because the newline now comes from the next line's
// freshLine(): after "? ^C" the terminal gets "\n*Break*\n".
void LinePrinter::cursorMoved() {
  // Whatever the program writes next, the terminal shows it somewhere else.
  line_.open = false;
  absorbLineEnd_ = false;
  atLineStart_ = false;
}

std::string LinePrinter::note(std::string_view words) {
  // endLine() may give nothing, for a repaint for example, so freshLine() still has to check the
  // cursor.
  std::string out = endLine();
  out.append(freshLine()).append(cp437ToUtf8(words)).append("\n");
  atLineStart_ = true;
  lastBlank_ = false;
  return out;
}

}  // namespace zonedial::platform
