/*
 * Puts text into the video memory and keeps the cursor, the colours and an optional follower in
 * step with it. Text goes in by character when there is a follower or a picture to draw, otherwise
 * by whole runs of a row; both ways wrap through nextRow, which scrolls at the bottom. The cursor
 * may rest in column 81 after a full row, and the wrap happens only when more text comes.
 */
#include "console/text_screen.h"

#include <algorithm>

#include "platform/raster/raster.h"

namespace zonedial {

using platform::kColumns;
using platform::kRows;

namespace {
constexpr int kLastScrollingRow = platform::kScrollingRows;
}

void TextScreen::setColors(int foreground, int background) {
  foreground_ = foreground;
  background_ = background;
  platform::Cell blank;
  blankCell(blank);
  // Rebuilt on each colour change, because scrollUp copies this row as it stands.
  blankRow_.fill(blank);
}

void TextScreen::blankCell(platform::Cell& cell) const {
  cell = platform::Cell{' ', static_cast<uint8_t>(foreground_), static_cast<uint8_t>(background_),
                        false};
}

platform::Cell TextScreen::writtenCell(uint8_t character) const {
  return platform::Cell{character, static_cast<uint8_t>(foreground_),
                        static_cast<uint8_t>(background_), true};
}

void TextScreen::tell(platform::OutputStep::Kind kind, uint8_t character) {
  if (told_ == nullptr) return;
  platform::OutputStep step;
  step.kind = kind;
  step.row = vm_.cursorRow;
  step.column = vm_.cursorColumn;
  step.character = character;
  told_->follow(step);
}

void TextScreen::clear() {
  for (auto& cell : vm_.cells) blankCell(cell);
  if (vm_.mode == 8) vm_.pixels.fill(0);
  vm_.cursorRow = 1;
  vm_.cursorColumn = 1;
  tell(platform::OutputStep::Kind::clear);
}

void TextScreen::moveCursor(int row, int column) {
  vm_.cursorRow = std::clamp(row, 1, kRows);
  // Column 81 is allowed: it means the row is full and the wrap is still due.
  vm_.cursorColumn = std::clamp(column, 1, kColumns + 1);
}

void TextScreen::setCell(int row, int column, uint8_t character) {
  auto& cell = vm_.cell(row, column);
  cell = writtenCell(character);
  if (vm_.mode == 8) platform::drawGlyph8x8(vm_, row, column, character, foreground_);
}

void TextScreen::putCharacter(uint8_t character) {
  if (vm_.cursorColumn > kColumns) {
    vm_.cursorColumn = 1;
    nextRow();
  }
  setCell(vm_.cursorRow, vm_.cursorColumn, character);
  // Told before the cursor advances, so the step carries the cell the character landed in.
  tell(platform::OutputStep::Kind::character, character);
  ++vm_.cursorColumn;
}

void TextScreen::write(std::string_view text) {
  // Only a follower or mode 8 needs each character on its own; otherwise the
  // part that fits in the row is put at once.
  if (told_ != nullptr || vm_.mode == 8) {
    for (char c : text) putCharacter(static_cast<uint8_t>(c));
    return;
  }
  const platform::Cell pen = writtenCell(' ');
  while (!text.empty()) {
    if (vm_.cursorColumn > kColumns) {
      vm_.cursorColumn = 1;
      nextRow();
    }
    const auto room = static_cast<std::size_t>(kColumns + 1 - vm_.cursorColumn);
    // From column 75 there is room for 6: "abcdefg" puts "abcdef", leaves the cursor in column 81,
    // and the next pass wraps for "g".
    const std::string_view run = text.substr(0, room);
    platform::Cell* cell = &vm_.cell(vm_.cursorRow, vm_.cursorColumn);
    std::transform(run.begin(), run.end(), cell, [pen](char c) {
      platform::Cell put = pen;
      put.character = static_cast<uint8_t>(c);
      return put;
    });
    vm_.cursorColumn += static_cast<int>(run.size());
    text.remove_prefix(run.size());
  }
}

void TextScreen::lineEnd() {
  tell(platform::OutputStep::Kind::lineEnd);
  vm_.cursorColumn = 1;
  nextRow();
}

void TextScreen::breakBefore(std::size_t length) {
  const auto room = static_cast<std::size_t>(kColumns + 1 - vm_.cursorColumn);
  // In column 81 the room is 0, so any text but an empty one starts a new row. In column 1 a new
  // row would gain nothing and leave a blank one.
  if (length > room && vm_.cursorColumn != 1) lineEnd();
}

void TextScreen::nextRow() {
  // Row 25 takes this branch too: rows 1-24 scroll and the cursor goes up to row 24.
  if (vm_.cursorRow >= kLastScrollingRow) {
    scrollUp();
    vm_.cursorRow = kLastScrollingRow;
  } else {
    ++vm_.cursorRow;
  }
}

void TextScreen::scrollUp() {
  vm_.scrollRing();
  // Copied whole: filling the row a cell at a time costs more than the line
  // that is then written into it.
  std::copy(blankRow_.begin(), blankRow_.end(), &vm_.cell(kLastScrollingRow, 1));
  if (vm_.mode == 8) platform::scrollPixelsUp(vm_);
  tell(platform::OutputStep::Kind::scroll);
}

void TextScreen::setMode(int mode) {
  // The mode and colours must be set before clear(), which fills the cells with those colours.
  vm_.mode = mode;
  if (mode == 8) {
    setColors(15, 0);
  } else {
    setColors(7, 0);
  }
  // clear() empties the picture only in mode 8, so this also removes it when mode 8 is left.
  vm_.pixels.fill(0);
  clear();
}

}  // namespace zonedial
