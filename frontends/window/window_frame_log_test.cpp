/*
 * Checks that a finished record survives encoding and decoding, that a busy one is read as busy,
 * and that incomplete bytes give null.
 */
#include "frontends/window/window_frame_log.h"

#include <gtest/gtest.h>

namespace zonedial::platform {
namespace {

TEST(WindowFrameLog, RecordsComeBackAsWritten) {
  auto record = std::make_unique<FrameRecord>();
  record->sequence = 42;
  record->phase.on = false;
  record->cue = "pause=2001";
  record->screen.mode = 8;
  record->screen.cursorRow = 25;
  record->screen.cursorColumn = 81;
  record->screen.cursorVisible = true;
  // High positions show a slip in the offsets of cells or pixels, and 0xDB, above 127, shows that
  // bytes come back unsigned.
  record->screen.cell(25, 80) = Cell{0xDB, 31, 15, true};
  record->screen.pixel(639, 199) = 15;
  const std::string bytes = encodeFrameRecord(*record);
  const auto back = decodeFrameRecord(bytes);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->sequence, 42);
  EXPECT_FALSE(back->busy);
  EXPECT_FALSE(back->phase.on);
  EXPECT_EQ(back->cue, "pause=2001");
  EXPECT_EQ(back->screen.mode, 8);
  EXPECT_EQ(back->screen.cursorRow, 25);
  EXPECT_EQ(back->screen.cursorColumn, 81);
  EXPECT_TRUE(back->screen.cursorVisible);
  EXPECT_EQ(back->screen.cells, record->screen.cells);
  EXPECT_EQ(back->screen.pixels, record->screen.pixels);

  // The record still holds its screen, but encoding leaves it out once busy is set.
  record->busy = true;
  const auto busy = decodeFrameRecord(encodeFrameRecord(*record));
  ASSERT_NE(busy, nullptr);
  EXPECT_TRUE(busy->busy);
  // A record cut short is no record.
  EXPECT_EQ(decodeFrameRecord(bytes.substr(0, bytes.size() - 1)), nullptr);
  // Refused because no newline ends the first line.
  EXPECT_EQ(decodeFrameRecord("zonedial-window-frame 1 shown"), nullptr);
  EXPECT_EQ(decodeFrameRecord(""), nullptr);
}

}  // namespace
}  // namespace zonedial::platform
