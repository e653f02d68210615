#include "frontends/web/dom_keys.h"

#include <gtest/gtest.h>

namespace zonedial::platform {
namespace {

struct DomCase {
  DomKeyEvent event;
  KeyQueue keys;
  bool handled;
};

TEST(DomKeys, KeyDownsAsTheWindowMapsThem) {
  const Key enter = Key::character(13);
  const DomCase cases[] = {
      {{"Enter", "Enter"}, {enter}, true},
      {{"Enter", "NumpadEnter"}, {Key::keypad(enter, 'M')}, true},  // Enter to the program
      {{"Backspace", "Backspace"}, {Key::character(8)}, true},
      {{"Escape", "Escape"}, {Key::character(27)}, true},
      {{"Tab", "Tab"}, {Key::character(9)}, true},
      {{"ArrowUp", "ArrowUp"}, {Key::extended(scan::kUp)}, true},
      // The keypad with Num Lock off is named as the cursor block.
      {{"ArrowLeft", "Numpad4"}, {Key::extended(scan::kLeft)}, true},
      {{"Home", "Numpad7"}, {Key::extended(scan::kHome)}, true},
      {{"Delete", "Delete"}, {Key::extended(scan::kDelete)}, true},
      {{"F1", "F1"}, {Key::extended(scan::kF1)}, true},
      {{"F10", "F10"}, {Key::extended(scan::kF1 + 9)}, true},
      {{"F11", "F11"}, {Key::extended(scan::kF11)}, true},
      // The window's own F12 screenshot and Ctrl+Shift+C/V clipboard keys
      // are the browser's in a page.
      {{"F12", "F12"}, {}, false},
      {{"C", "KeyC", true, false, true}, {}, false},
      {{"V", "KeyV", true, false, true}, {}, false},
      // With Num Lock on the keypad types its digit.
      {{"8", "Numpad8"}, {Key::character('8')}, true},
      {{"2", "Digit2"}, {Key::character('2')}, true},
      {{"H", "KeyH", false, false, true}, {Key::character('H')}, true},
      {{" ", "Space"}, {Key::character(' ')}, true},
      // A character of code page 437 arrives as its byte, another as '?'.
      {{"\xC3\xA9", "KeyE"}, {Key::character(0x82)}, true},
      {{"\xE2\x82\xAC", "KeyE"}, {Key::character('?')}, true},
      // Ctrl with a letter is its control character, whatever the layout names it.
      {{"c", "KeyC", true}, {Key::character(3)}, true},
      {{"\xD1\x81", "KeyC", true}, {Key::character(3)}, true},
      // Ctrl-Break: Ctrl+Pause (named Cancel by browsers) and Ctrl+\.
      {{"Cancel", "Pause", true}, {Key::ctrlBreak()}, true},
      {{"Pause", "Pause", true}, {Key::ctrlBreak()}, true},
      {{"\\", "Backslash", true}, {Key::ctrlBackslash()}, true},
      {{"#", "Backslash", true}, {Key::ctrlBackslash()}, true},
      {{"Pause", "Pause"}, {}, false},
      {{"\\", "Backslash"}, {Key::character('\\')}, true},
      // AltGr (Ctrl and Alt) types its character.
      {{"@", "KeyQ", true, true}, {Key::character('@')}, true},
      // Keys without a character stay the browser's.
      {{"Shift", "ShiftLeft", false, false, true}, {}, false},
      {{"Dead", "BracketLeft"}, {}, false},
      {{"Unidentified", ""}, {}, false},
      {{"1", "Digit1", true}, {}, false},
  };
  for (const auto& c : cases) {
    const DomKeyResult got = domKeyDown(c.event);
    EXPECT_EQ(got.keys, c.keys) << c.event.key << " " << c.event.code;
    EXPECT_EQ(got.handled, c.handled) << c.event.key << " " << c.event.code;
    EXPECT_FALSE(got.fullScreen) << c.event.key;
  }
}

TEST(DomKeys, AltEnterSwitchesFullScreenAndTypesNothing) {
  const DomKeyResult got = domKeyDown({"Enter", "Enter", false, true});
  EXPECT_TRUE(got.fullScreen);
  EXPECT_TRUE(got.handled);
  EXPECT_TRUE(got.keys.empty());
}

}  // namespace
}  // namespace zonedial::platform
