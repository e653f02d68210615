/*
 * Maps SDL key codes and typed text onto the program's own keys, through fixed tables and
 * functions that hold no state. A key-down goes to keyDownAction for the keys that carry no text,
 * and to keypadTextLetter, whose letter is then handed to textInputKeys with the text that
 * follows. A keystroke must come out of one of the two paths alone or it would be typed twice, so
 * the key-down path gives none for a key whose character SDL sends as text.
 */
#include "frontends/common/sdl_keys.h"

#include <array>
#include <utility>

#include "platform/codes/cp437.h"

namespace zonedial::platform {
namespace {

constexpr uint8_t kTab = 9;

// F2 to F10 count up from F1, so with F1 at 59 F10 is 68; F11 stands outside that run. The array
// size must equal the number of rows: a spare row would be zero and match SDLK_UNKNOWN.
constexpr std::array<std::pair<SDL_Keycode, uint8_t>, 21> kExtendedKeys = {{
    {SDLK_UP, scan::kUp},         {SDLK_DOWN, scan::kDown},
    {SDLK_LEFT, scan::kLeft},     {SDLK_RIGHT, scan::kRight},
    {SDLK_HOME, scan::kHome},     {SDLK_END, scan::kEnd},
    {SDLK_PAGEUP, scan::kPageUp}, {SDLK_PAGEDOWN, scan::kPageDown},
    {SDLK_INSERT, scan::kInsert}, {SDLK_DELETE, scan::kDelete},
    {SDLK_F1, scan::kF1},         {SDLK_F2, scan::kF1 + 1},
    {SDLK_F3, scan::kF1 + 2},     {SDLK_F4, scan::kF1 + 3},
    {SDLK_F5, scan::kF1 + 4},     {SDLK_F6, scan::kF1 + 5},
    {SDLK_F7, scan::kF1 + 6},     {SDLK_F8, scan::kF1 + 7},
    {SDLK_F9, scan::kF1 + 8},     {SDLK_F10, scan::kF1 + 9},
    {SDLK_F11, scan::kF11},
}};

// With Num Lock off the keypad is the cursor block; with it on, its digits
// arrive as text input. Either way each key keeps its letter, which a child
// program in application keypad mode gets (keypad_keys.h).
struct KeypadKey {
  SDL_Keycode sym;
  uint8_t scanCode;  // with Num Lock off
  char letter;
};
constexpr std::array<KeypadKey, 10> kKeypadKeys = {{
    {SDLK_KP_8, scan::kUp, 'x'},
    {SDLK_KP_2, scan::kDown, 'r'},
    {SDLK_KP_4, scan::kLeft, 't'},
    {SDLK_KP_6, scan::kRight, 'v'},
    {SDLK_KP_7, scan::kHome, 'w'},
    {SDLK_KP_1, scan::kEnd, 'q'},
    {SDLK_KP_9, scan::kPageUp, 'y'},
    {SDLK_KP_3, scan::kPageDown, 's'},
    {SDLK_KP_0, scan::kInsert, 'p'},
    {SDLK_KP_PERIOD, scan::kDelete, 'n'},
}};
// The keypad's keys that always type their sign.
constexpr std::array<std::pair<SDL_Keycode, char>, 5> kKeypadSigns = {{
    {SDLK_KP_DIVIDE, 'o'},
    {SDLK_KP_MULTIPLY, 'j'},
    {SDLK_KP_MINUS, 'm'},
    {SDLK_KP_PLUS, 'k'},
    {SDLK_KP_5, 'u'},  // nothing with Num Lock off
}};

WindowKeyAction press(Key key) {
  return {WindowKeyAction::Kind::key, key};
}

std::optional<Key> extendedKey(SDL_Keycode sym, uint16_t mod) {
  for (const auto& [code, scanCode] : kExtendedKeys) {
    if (code == sym) return Key::extended(scanCode);
  }
  // This comes before the keypad table, or keypad 8 with Num Lock on would give Up as well as the
  // text "8".
  if (mod & KMOD_NUM) return std::nullopt;
  for (const KeypadKey& k : kKeypadKeys) {
    if (k.sym == sym) return Key::keypad(Key::extended(k.scanCode), k.letter);
  }
  return std::nullopt;
}

// Ctrl held without Alt: Alt+Ctrl is AltGr on many layouts, which types text.
bool controlOnly(uint16_t mod) {
  return (mod & KMOD_CTRL) != 0 && (mod & KMOD_ALT) == 0;
}

}  // namespace

WindowKeyAction keyDownAction(SDL_Keycode sym, uint16_t mod) {
  const bool alt = (mod & KMOD_ALT) != 0;
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (alt) return {WindowKeyAction::Kind::toggleFullScreen, {}};
      if (sym == SDLK_KP_ENTER) return press(Key::keypad(Key::character(ascii::kEnter), 'M'));
      return press(Key::character(ascii::kEnter));
    case SDLK_BACKSPACE:
      return press(Key::character(ascii::kBackspace));
    case SDLK_ESCAPE:
      return press(Key::character(ascii::kEscape));
    case SDLK_TAB:
      return press(Key::character(kTab));
    case SDLK_PAUSE:
      if (mod & KMOD_CTRL) return press(Key::ctrlBreak());
      return {};
    case SDLK_F12:
      return {WindowKeyAction::Kind::screenshot, {}};
    default:
      break;
  }
  // Looked up before the Ctrl cases, so an arrow gives the same key with Shift or Ctrl held.
  if (const auto extended = extendedKey(sym, mod)) return press(*extended);
  // Tested before the plain Ctrl case, which would turn Ctrl+Shift+C into 3. Other letters with
  // both held fall through to it, so Ctrl+Shift+A is 1.
  if (controlOnly(mod) && (mod & KMOD_SHIFT) != 0) {
    if (sym == SDLK_c) return {WindowKeyAction::Kind::copy, {}};
    if (sym == SDLK_v) return {WindowKeyAction::Kind::paste, {}};
  }
  if (controlOnly(mod)) {
    if (sym == SDLK_BACKSLASH) return press(Key::ctrlBackslash());
    if (sym >= SDLK_a && sym <= SDLK_z) {
      // SDL's letter codes are the ASCII ones in a single run, so Ctrl+Z gives 25 + 1 = 26.
      return press(Key::character(static_cast<uint8_t>(sym - SDLK_a + 1)));
    }
  }
  return {};
}

char keypadTextLetter(SDL_Keycode sym, uint16_t mod) {
  for (const auto& [code, letter] : kKeypadSigns) {
    if (code == sym) return letter;
  }
  if ((mod & KMOD_NUM) == 0) return 0;
  for (const KeypadKey& k : kKeypadKeys) {
    if (k.sym == sym) return k.letter;
  }
  return 0;
}

KeyQueue textInputKeys(std::string_view utf8, char keypadLetter) {
  KeyQueue keys;
  for (const char byte : utf8ToCp437(utf8)) {
    // The cast goes through uint8_t because byte 0x82 is negative where char is signed.
    keys.push_back(Key::character(static_cast<uint8_t>(byte)));
  }
  if (keypadLetter != 0 && keys.size() == 1) keys.front().keypadLetter = keypadLetter;
  return keys;
}

}  // namespace zonedial::platform
