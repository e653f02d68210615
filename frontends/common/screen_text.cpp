/*
 * Collects a row's characters as code page 437 bytes and converts them to UTF-8 before cutting
 * blanks, so characters that convert to a space are cut too.
 */
#include "frontends/common/screen_text.h"

#include "platform/codes/cp437.h"

namespace zonedial::platform {

std::string screenTextRow(const VideoMemory& screen, int row) {
  std::string bytes;
  for (int column = 1; column <= kColumns; ++column) {
    const Cell& cell = screen.cell(row, column);
    bytes += static_cast<char>(screen.mode == 8 && !cell.text ? ' ' : cell.character);
  }
  std::string utf8 = cp437ToUtf8(bytes);
  // For a blank row the search gives npos, and npos + 1 wraps to 0, so everything is erased.
  utf8.erase(utf8.find_last_not_of(' ') + 1);
  return utf8;
}

std::string screenText(const VideoMemory& screen) {
  std::string text;
  for (int row = 1; row <= kRows; ++row) text += screenTextRow(screen, row) + "\n";
  return text;
}

}  // namespace zonedial::platform
