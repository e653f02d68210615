// The line editor behind every prompt: echoes at the cursor, wraps and
// scrolls like other text, holds at most 255 characters, and edits with
// Backspace, Del, Left, Right, Home, End, Ins (overwrite at start) and Esc.
// Fed one key at a time, so it is tested without a keyboard.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "console/text_screen.h"
#include "platform/key.h"

namespace zonedial {

class LineEditor {
 public:
  static constexpr std::size_t kMaxLength = 255;
  enum class Outcome { editing, entered, breakRequested };

  // Starts reading at the screen's cursor.
  explicit LineEditor(TextScreen& screen);

  Outcome feed(platform::Key key);
  // True once after a key that did not fit (the caller sounds the beep).
  bool takeBeep();
  const std::string& text() const { return text_; }

 private:
  std::pair<int, int> cellOf(std::size_t index);
  void ensureRows(std::size_t length);
  void redraw(std::size_t from, std::size_t oldLength);
  void placeCursor();
  void type(char character);
  void erase(std::size_t index);

  TextScreen& screen_;
  std::string text_;
  std::size_t position_ = 0;
  bool insert_ = false;
  bool beep_ = false;
  int startRow_;
  int startColumn_;
};

}  // namespace zonedial
