#include "frontends/common/sdl_keys.h"

#include <gtest/gtest.h>

namespace zonedial::platform {
namespace {

using Kind = WindowKeyAction::Kind;

struct KeyCase {
  SDL_Keycode sym;
  uint16_t mod;
  WindowKeyAction want;
};

WindowKeyAction key(Key k) {
  return {Kind::key, k};
}

TEST(WindowKeys, KeyDownsAsTheOldKeyboardGaveThem) {
  const WindowKeyAction none{};
  const WindowKeyAction fullScreen{Kind::toggleFullScreen, {}};
  const KeyCase cases[] = {
      {SDLK_RETURN, KMOD_NONE, key(Key::character(13))},
      {SDLK_KP_ENTER, KMOD_NONE, key(Key::keypad(Key::character(13), 'M'))},
      {SDLK_BACKSPACE, KMOD_NONE, key(Key::character(8))},
      {SDLK_ESCAPE, KMOD_NONE, key(Key::character(27))},
      {SDLK_TAB, KMOD_NONE, key(Key::character(9))},
      {SDLK_c, KMOD_LCTRL, key(Key::character(3))},
      {SDLK_a, KMOD_RCTRL, key(Key::character(1))},
      {SDLK_z, KMOD_LCTRL, key(Key::character(26))},
      {SDLK_c, KMOD_LCTRL | KMOD_RALT, none},  // AltGr: its text comes as text input
      {SDLK_PAUSE, KMOD_LCTRL, key(Key::ctrlBreak())},
      {SDLK_PAUSE, KMOD_NONE, none},
      {SDLK_BACKSLASH, KMOD_RCTRL, key(Key::ctrlBackslash())},
      {SDLK_BACKSLASH, KMOD_NONE, none},
      {SDLK_UP, KMOD_NONE, key(Key::extended(scan::kUp))},
      {SDLK_DOWN, KMOD_NONE, key(Key::extended(scan::kDown))},
      {SDLK_LEFT, KMOD_NONE, key(Key::extended(scan::kLeft))},
      {SDLK_RIGHT, KMOD_LSHIFT, key(Key::extended(scan::kRight))},
      {SDLK_HOME, KMOD_NONE, key(Key::extended(scan::kHome))},
      {SDLK_END, KMOD_NONE, key(Key::extended(scan::kEnd))},
      {SDLK_PAGEUP, KMOD_NONE, key(Key::extended(scan::kPageUp))},
      {SDLK_PAGEDOWN, KMOD_NONE, key(Key::extended(scan::kPageDown))},
      {SDLK_INSERT, KMOD_NONE, key(Key::extended(scan::kInsert))},
      {SDLK_DELETE, KMOD_NONE, key(Key::extended(scan::kDelete))},
      {SDLK_F1, KMOD_NONE, key(Key::extended(59))},
      {SDLK_F10, KMOD_NONE, key(Key::extended(68))},
      {SDLK_F11, KMOD_NONE, key(Key::extended(scan::kF11))},
      {SDLK_F12, KMOD_NONE, WindowKeyAction{Kind::screenshot, {}}},
      {SDLK_c, KMOD_LCTRL | KMOD_LSHIFT, WindowKeyAction{Kind::copy, {}}},
      {SDLK_v, KMOD_RCTRL | KMOD_RSHIFT, WindowKeyAction{Kind::paste, {}}},
      {SDLK_v, KMOD_LCTRL, key(Key::character(22))},         // without Shift: the control character
      {SDLK_c, KMOD_LSHIFT, none},                           // without Ctrl: a capital, as text
      {SDLK_c, KMOD_LCTRL | KMOD_LSHIFT | KMOD_RALT, none},  // AltGr
      // Num Lock off: the cursor block, each key with its letter for a child program.
      {SDLK_KP_8, KMOD_NONE, key(Key::keypad(Key::extended(scan::kUp), 'x'))},
      {SDLK_KP_3, KMOD_NONE, key(Key::keypad(Key::extended(scan::kPageDown), 's'))},
      {SDLK_KP_PERIOD, KMOD_NONE, key(Key::keypad(Key::extended(scan::kDelete), 'n'))},
      {SDLK_KP_8, KMOD_NUM, none},  // Num Lock on: the digit comes as text input
      {SDLK_RETURN, KMOD_LALT, fullScreen},
      {SDLK_a, KMOD_NONE, none},  // typed text arrives as text input
      {SDLK_1, KMOD_LSHIFT, none},
      {SDLK_LSHIFT, KMOD_LSHIFT, none},
  };
  for (const KeyCase& c : cases) {
    const WindowKeyAction got = keyDownAction(c.sym, c.mod);
    EXPECT_EQ(got, c.want) << "sym " << c.sym << " mod " << c.mod << ": kind " << int(got.kind)
                           << " code " << int(got.key.code);
  }
}

TEST(WindowKeys, TextInputBecomesCodePageBytes) {
  struct Case {
    const char* utf8;
    KeyQueue want;
  };
  const Case cases[] = {
      {"0", {Key::character('0')}},
      {"ab", {Key::character('a'), Key::character('b')}},
      {"\xC3\xA9", {Key::character(0x82)}},      // e acute
      {"\xE2\x96\x88", {Key::character(0xDB)}},  // full block
      {"\xE2\x82\xAC", {Key::character('?')}},   // the euro sign has no byte
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(textInputKeys(c.utf8), c.want) << c.utf8;
}

// The keypad's characters come as text input after its key-down; the key
// typed keeps the keypad's letter.
TEST(WindowKeys, TheKeypadsTextKeepsItsLetter) {
  struct Case {
    SDL_Keycode sym;
    uint16_t mod;
    const char* utf8;
    KeyQueue want;
  };
  const Case cases[] = {
      {SDLK_KP_1, KMOD_NUM, "1", {Key::keypad(Key::character('1'), 'q')}},
      {SDLK_KP_0, KMOD_NUM, "0", {Key::keypad(Key::character('0'), 'p')}},
      {SDLK_KP_5, KMOD_NUM, "5", {Key::keypad(Key::character('5'), 'u')}},
      {SDLK_KP_PERIOD, KMOD_NUM, ".", {Key::keypad(Key::character('.'), 'n')}},
      {SDLK_KP_PLUS, KMOD_NONE, "+", {Key::keypad(Key::character('+'), 'k')}},
      {SDLK_KP_MINUS, KMOD_NONE, "-", {Key::keypad(Key::character('-'), 'm')}},
      {SDLK_KP_MULTIPLY, KMOD_NUM, "*", {Key::keypad(Key::character('*'), 'j')}},
      {SDLK_KP_DIVIDE, KMOD_NONE, "/", {Key::keypad(Key::character('/'), 'o')}},
      // Off the keypad, or the digit keys' text with Num Lock off (none comes): no letter.
      {SDLK_1, KMOD_NUM, "1", {Key::character('1')}},
      {SDLK_KP_1, KMOD_NONE, "1", {Key::character('1')}},
      {SDLK_KP_PLUS, KMOD_NONE, "ab", {Key::character('a'), Key::character('b')}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(textInputKeys(c.utf8, keypadTextLetter(c.sym, c.mod)), c.want)
        << "sym " << c.sym << " mod " << c.mod;
  }
}

}  // namespace
}  // namespace zonedial::platform
