/*
 * Writes bytes straight into the cells and compares the resulting text, first for a whole text
 * screen, then for one row in mode 8 and in text mode.
 */
#include "frontends/common/screen_text.h"

#include <gtest/gtest.h>

#include <memory>

namespace zonedial::platform {
namespace {

void write(VideoMemory& screen, int row, int column, std::string_view bytes, bool text = false) {
  for (const char byte : bytes) {
    Cell& cell = screen.cell(row, column++);
    cell.character = static_cast<uint8_t>(byte);
    cell.text = text;
  }
}

TEST(ScreenText, RowsInUtf8WithoutTrailingBlanks) {
  auto screen = std::make_unique<VideoMemory>();
  write(*screen, 1, 1, "? 714   ");
  write(*screen, 2, 3, "\xC9\xCD\xBB");  // box corners
  // The length is given because the string would otherwise end at the zero byte, which must come
  // out as a space.
  write(*screen, 3, 1, std::string("a\0b", 3));
  write(*screen, 25, 79, "xy");
  const std::string text = screenText(*screen);
  std::string want = "? 714\n  \u2554\u2550\u2557\na b\n";
  for (int row = 4; row < 25; ++row) want += "\n";
  // Only trailing blanks are cut; the 78 before the text stay.
  want += std::string(78, ' ') + "xy\n";
  EXPECT_EQ(text, want);
}

TEST(ScreenText, OverThePictureOnlyWrittenCharactersCount) {
  auto screen = std::make_unique<VideoMemory>();
  screen->mode = 8;
  write(*screen, 1, 1, "LOCAL", true);
  // Its text flag stays false, so mode 8 hides it and mode 0 shows it again.
  write(*screen, 1, 10, "left over");  // written before the picture was drawn over it
  EXPECT_EQ(screenTextRow(*screen, 1), "LOCAL");
  screen->mode = 0;
  EXPECT_EQ(screenTextRow(*screen, 1), "LOCAL    left over");
}

}  // namespace
}  // namespace zonedial::platform
