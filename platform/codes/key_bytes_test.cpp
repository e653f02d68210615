#include "platform/codes/key_bytes.h"

#include <gtest/gtest.h>

namespace zonedial::platform {
namespace {

TEST(KeyBytesTest, KeysAsAnXtermSendsThem) {
  struct Case {
    Key key;
    std::string bytes;
  };
  const Case cases[] = {
      {Key::character('a'), "a"},
      {Key::character(ascii::kEnter), "\r"},
      {Key::character(ascii::kBackspace), "\x7f"},
      {Key::character(ascii::kEscape), "\x1b"},
      {Key::character(ascii::kCtrlC), "\x03"},
      {Key::ctrlBreak(), "\x03"},
      {Key::character(0x82), "\xc3\xa9"},
      {Key::character(0xDB), "\xe2\x96\x88"},
      {Key::extended(scan::kUp), "\x1b[A"},
      {Key::extended(scan::kLeft), "\x1b[D"},
      {Key::extended(scan::kHome), "\x1b[H"},
      {Key::extended(scan::kEnd), "\x1b[F"},
      {Key::extended(scan::kDelete), "\x1b[3~"},
      {Key::extended(scan::kPageDown), "\x1b[6~"},
      {Key::extended(scan::kF1), "\x1bOP"},
      {Key::extended(scan::kF1 + 4), "\x1b[15~"},
      {Key::extended(scan::kF1 + 5), "\x1b[17~"},
      {Key::extended(scan::kF1 + 9), "\x1b[21~"},
      {Key::extended(scan::kF12), "\x1b[24~"},
      {Key::extended(1), ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keyBytes(c.key), c.bytes) << int(c.key.kind) << " " << int(c.key.code);
  }
}

TEST(KeyBytesTest, ModesTheChildSetChangeCursorKeysAndEnter) {
  constexpr KeyModes kPlain{};
  constexpr KeyModes kCursor{.applicationCursor = true};
  constexpr KeyModes kNewline{.newline = true};
  struct Case {
    Key key;
    KeyModes modes;
    std::string bytes;
  };
  const Case cases[] = {
      {Key::extended(scan::kUp), kCursor, "\x1bOA"},
      {Key::extended(scan::kDown), kCursor, "\x1bOB"},
      {Key::extended(scan::kRight), kCursor, "\x1bOC"},
      {Key::extended(scan::kLeft), kCursor, "\x1bOD"},
      {Key::extended(scan::kHome), kCursor, "\x1bOH"},
      {Key::extended(scan::kEnd), kCursor, "\x1bOF"},
      {Key::extended(scan::kDown), kNewline, "\x1b[B"},
      // Keys that are no cursor keys keep their one form.
      {Key::extended(scan::kPageUp), kCursor, "\x1b[5~"},
      {Key::extended(scan::kInsert), kCursor, "\x1b[2~"},
      {Key::extended(scan::kF1), kCursor, "\x1bOP"},
      {Key::character(ascii::kEnter), kNewline, "\r\n"},
      {Key::character(ascii::kEnter), kCursor, "\r"},
      {Key::character('j'), kNewline, "j"},
      // Ctrl-\ is the quit character, whatever stands for Ctrl-Break.
      {Key::ctrlBackslash(), kPlain, "\x1c"},
      {Key::ctrlBreak(), kPlain, "\x03"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keyBytes(c.key, c.modes), c.bytes)
        << int(c.key.kind) << " " << int(c.key.code) << " cursor " << c.modes.applicationCursor
        << " newline " << c.modes.newline;
  }
}

}  // namespace
}  // namespace zonedial::platform
