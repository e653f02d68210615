// Writing text into the video memory with the old screen's rules: wrap at
// column 80 (a character due in column 81 first moves to the next row), line
// ends, scrolling of rows 1-24 (row 25 is reached only by moving the cursor),
// clearing in the current colours, and in mode 8 each character drawn as an
// 8x8 glyph over the picture. Owns nothing; works on the caller's memory.
// When given a front-end, it tells it each character written at the cursor,
// each line end, scroll and clear (Frontend::follow) as they happen; the
// cells that setCell puts without the cursor (the line editor's echo) are
// not told. Rows 1-24 scroll as the video memory's ring; settle() puts
// them in order before the memory is shown.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/frontend.h"
#include "platform/video_memory.h"

namespace zonedial {

class TextScreen {
 public:
  explicit TextScreen(platform::VideoMemory& memory, platform::Frontend* told = nullptr)
      : vm_(memory), told_(told) {}

  void setColors(int foreground, int background);
  int foreground() const { return foreground_; }
  int background() const { return background_; }

  void clear();
  void moveCursor(int row, int column);
  // Writes each byte at the cursor, wrapping at column 80.
  void write(std::string_view text);
  void putCharacter(uint8_t character);
  void lineEnd();
  // The long-text rule of printLine and friends: a text that does not fit in
  // the rest of the row starts on a new row, unless the cursor is in column 1.
  void breakBefore(std::size_t length);
  // The row below the cursor's, scrolling rows 1-24 when the cursor is on 24 or 25.
  void nextRow();
  // Puts the character into a cell without moving the cursor (the line editor's echo).
  void setCell(int row, int column, uint8_t character);

  int row() const { return vm_.cursorRow; }
  int column() const { return vm_.cursorColumn; }

  // Rows 1-24 move up one; row 24 becomes blank in the current colours.
  void scrollUp();

  // Mode switch: clears, homes the cursor and resets the colours.
  void setMode(int mode);
  int mode() const { return vm_.mode; }

 private:
  void blankCell(platform::Cell& cell) const;
  // The cell the text puts for `character`, in the colours in force.
  platform::Cell writtenCell(uint8_t character) const;
  void tell(platform::OutputStep::Kind kind, uint8_t character = 0);

  platform::VideoMemory& vm_;
  platform::Frontend* told_;
  int foreground_ = 7;
  int background_ = 0;
  // Row 24 after a scroll, in the colours in force (a blank Cell is in 7 on 0).
  std::array<platform::Cell, platform::kColumns> blankRow_{};
};

}  // namespace zonedial
