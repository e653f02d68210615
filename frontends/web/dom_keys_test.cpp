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
      // The line editor's keys; the keypad with Num Lock off is named as the
      // cursor block.
      {{"ArrowLeft", "ArrowLeft"}, {Key::extended(scan::kLeft)}, true},
      {{"ArrowRight", "ArrowRight", false, false, true}, {Key::extended(scan::kRight)}, true},
      {{"ArrowLeft", "Numpad4"}, {Key::extended(scan::kLeft)}, true},
      {{"Home", "Numpad7"}, {Key::extended(scan::kHome)}, true},
      {{"End", "End"}, {Key::extended(scan::kEnd)}, true},
      {{"Insert", "Insert"}, {Key::extended(scan::kInsert)}, true},
      {{"Delete", "Delete"}, {Key::extended(scan::kDelete)}, true},
      // The window's own F12 screenshot and Ctrl+Shift+V paste are the
      // browser's in a page (its paste comes through the page's paste).
      {{"F12", "F12"}, {}, false},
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
    EXPECT_FALSE(got.copy) << c.event.key;
  }
}

// What the program never reads keeps the browser's meaning: focus, reload,
// address, find, print, bookmark, new tab, back, full screen, developer
// tools, zoom, paste, scrolling, the system's shortcuts.
TEST(DomKeys, TheBrowsersKeysPass) {
  const DomKeyEvent passed[] = {
      {"Tab", "Tab"},
      {"Tab", "Tab", false, false, true},
      {"F5", "F5"},
      {"r", "KeyR", true},
      {"R", "KeyR", true, false, true},
      {"l", "KeyL", true},
      {"f", "KeyF", true},
      {"p", "KeyP", true},
      {"d", "KeyD", true},
      {"t", "KeyT", true},
      {"v", "KeyV", true},
      {"ArrowLeft", "ArrowLeft", false, true},
      {"ArrowRight", "ArrowRight", false, true},
      {"d", "KeyD", false, true},
      {"F11", "F11"},
      {"I", "KeyI", true, false, true},
      {"J", "KeyJ", true, false, true},
      {"=", "Equal", true},
      {"+", "Equal", true, false, true},
      {"-", "Minus", true},
      {"0", "Digit0", true},
      {"+", "NumpadAdd", true},
      {"F1", "F1"},
      {"F10", "F10"},
      {"ArrowUp", "ArrowUp"},
      {"ArrowDown", "ArrowDown"},
      {"PageDown", "PageDown"},
      {"PageUp", "PageUp"},
      {"r", "KeyR", false, false, false, true},
      {"c", "KeyC", false, false, false, true},
      {"Enter", "Enter", false, false, false, true},
  };
  for (const auto& event : passed) {
    const DomKeyResult got = domKeyDown(event);
    EXPECT_FALSE(got.handled) << event.key << " " << event.code << " ctrl " << event.ctrl
                              << " alt " << event.alt << " shift " << event.shift;
    EXPECT_TRUE(got.keys.empty()) << event.key;
  }
}

// Ctrl+Shift+C copies the screen as in the window; without Shift it is the
// program's Ctrl-C.
TEST(DomKeys, CtrlShiftCCopiesTheScreen) {
  for (const auto& key : {"C", "c"}) {
    const DomKeyResult got = domKeyDown({key, "KeyC", true, false, true});
    EXPECT_TRUE(got.copy) << key;
    EXPECT_TRUE(got.handled) << key;
    EXPECT_TRUE(got.keys.empty()) << key;
  }
  EXPECT_FALSE(domKeyDown({"c", "KeyC", true}).copy);
}

TEST(DomKeys, AltEnterSwitchesFullScreenAndTypesNothing) {
  const DomKeyResult got = domKeyDown({"Enter", "Enter", false, true});
  EXPECT_TRUE(got.fullScreen);
  EXPECT_TRUE(got.handled);
  EXPECT_TRUE(got.keys.empty());
}

}  // namespace
}  // namespace zonedial::platform
