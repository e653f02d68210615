/*
 * Turns single keys into edits of one string and keeps the screen in step. feed() picks the edit;
 * type() and erase() change text_ and call redraw(), which scrolls if needed, repaints from the
 * edit to the end and places the cursor. The start cell ties every index to a screen cell, so it
 * moves up with each scroll.
 */
#include "console/line_editor.h"

#include "platform/video_memory.h"

namespace zonedial {

using platform::Key;
using platform::kColumns;

namespace {
constexpr int kLastScrollingRow = 24;
}

LineEditor::LineEditor(TextScreen& screen) : screen_(screen) {
  // Must run before the start is stored, because cellOf() measures every index from that row and
  // column.
  if (screen_.column() > kColumns) screen_.lineEnd();
  startRow_ = screen_.row();
  startColumn_ = screen_.column();
}

std::pair<int, int> LineEditor::cellOf(std::size_t index) {
  // With 80 columns, a start at row 3, column 79 puts index 2 at offset 78 + 2 = 80, so row 4,
  // column 1.
  const auto offset = static_cast<std::size_t>(startColumn_ - 1) + index;
  return {startRow_ + static_cast<int>(offset / kColumns),
          static_cast<int>(offset % kColumns) + 1};
}

// Scrolls the screen up until an entry of `length` characters fits above row 25.
void LineEditor::ensureRows(std::size_t length) {
  // An empty entry has no last cell, and length - 1 would wrap around.
  if (length == 0 || startRow_ > kLastScrollingRow) return;
  // cellOf() reads startRow_, so each pass lifts the last cell by one row; from row 24, column 1,
  // 81 characters need one scroll.
  while (cellOf(length - 1).first > kLastScrollingRow && startRow_ > 1) {
    screen_.scrollUp();
    --startRow_;
  }
}

void LineEditor::redraw(std::size_t from, std::size_t oldLength) {
  ensureRows(text_.size());
  for (std::size_t i = from; i < text_.size(); ++i) {
    auto [row, column] = cellOf(i);
    if (row > platform::kRows) break;
    screen_.setCell(row, column, static_cast<uint8_t>(text_[i]));
  }
  // Blanks the cells a shorter text leaves behind: from 5 characters to 4, index 4.
  for (std::size_t i = text_.size(); i < oldLength; ++i) {
    auto [row, column] = cellOf(i);
    if (row > platform::kRows) break;
    screen_.setCell(row, column, ' ');
  }
  placeCursor();
}

// At the end of an entry that fills its last row the cursor waits in column
// 81, so Enter moves down only one row.
void LineEditor::placeCursor() {
  if (position_ > 0 && position_ == text_.size()) {
    auto [row, column] = cellOf(position_ - 1);
    if (column == kColumns) {
      screen_.moveCursor(row, kColumns + 1);
      return;
    }
  }
  auto [row, column] = cellOf(position_);
  screen_.moveCursor(row, column);
}

void LineEditor::type(char character) {
  // Overwriting inside the text adds no length, so it still works at the limit; at the end even
  // overwrite mode appends.
  const bool appends = insert_ || position_ == text_.size();
  if (appends && text_.size() >= kMaxLength) {
    beep_ = true;
    return;
  }
  const auto oldLength = text_.size();
  if (appends) {
    text_.insert(text_.begin() + static_cast<std::ptrdiff_t>(position_), character);
  } else {
    text_[position_] = character;
  }
  ++position_;
  redraw(position_ - 1, oldLength);
}

void LineEditor::erase(std::size_t index) {
  const auto oldLength = text_.size();
  text_.erase(index, 1);
  redraw(index, oldLength);
}

LineEditor::Outcome LineEditor::feed(Key key) {
  if (key.kind == Key::Kind::breakKey) return Outcome::breakRequested;
  if (key.kind == Key::Kind::character) {
    switch (key.code) {
      case platform::ascii::kEnter:
        // Enter pressed mid-text still accepts the whole entry, so the cursor first goes behind
        // its last character.
        position_ = text_.size();
        placeCursor();
        return Outcome::entered;
      case platform::ascii::kCtrlC:
        return Outcome::breakRequested;
      case platform::ascii::kBackspace:
        if (position_ > 0) {
          --position_;
          erase(position_);
        }
        return Outcome::editing;
      case platform::ascii::kEscape: {
        // Taken before clear(), or redraw() would not know which cells to blank.
        const auto oldLength = text_.size();
        text_.clear();
        position_ = 0;
        redraw(0, oldLength);
        return Outcome::editing;
      }
      default:
        if (key.code >= 32) type(static_cast<char>(key.code));
        return Outcome::editing;
    }
  }
  switch (key.code) {
    case platform::scan::kLeft:
      if (position_ > 0) --position_;
      break;
    case platform::scan::kRight:
      if (position_ < text_.size()) ++position_;
      break;
    case platform::scan::kHome:
      position_ = 0;
      break;
    case platform::scan::kEnd:
      position_ = text_.size();
      break;
    case platform::scan::kInsert:
      insert_ = !insert_;
      break;
    case platform::scan::kDelete:
      if (position_ < text_.size()) erase(position_);
      break;
    default:
      break;
  }
  placeCursor();
  return Outcome::editing;
}

bool LineEditor::takeBeep() {
  const bool beep = beep_;
  beep_ = false;
  return beep;
}

}  // namespace zonedial
