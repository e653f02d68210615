// The window's keyboard as the old one, shared by the window and the web
// page (which hands its key events over as SDL key codes): characters come
// from text input (UTF-8, made code page 437), the keys without a character
// from key-down events. Pure over SDL's key codes (headers only, no SDL
// library), so the table can be checked without a display.
#pragma once

#include <SDL_keycode.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/key.h"

namespace zonedial::platform {

struct WindowKeyAction {
  enum class Kind : uint8_t { none, key, toggleFullScreen, copy, paste, screenshot };
  Kind kind = Kind::none;
  Key key;
  bool operator==(const WindowKeyAction&) const = default;
};

// What a key-down of `sym` with modifiers `mod` (SDL_Keymod bits) means.
// Enter, Backspace, Esc and Tab are characters; Ctrl with a letter is its
// control character (Ctrl-C is 3); Ctrl-Break and Ctrl-\ are Ctrl-Break;
// arrows, Home, End, Ins, Del, PgUp, PgDn and F1-F12 are extended keys, and
// so is the keypad's cursor block while Num Lock is off (keypad keys keep
// their letter, as Enter of the keypad does);
// Alt+Enter toggles full screen; Ctrl+Shift+C copies the screen,
// Ctrl+Shift+V pastes, F12 saves a screenshot. Printable keys give `none`:
// their characters arrive as text input.
WindowKeyAction keyDownAction(SDL_Keycode sym, uint16_t mod);

// The keypad letter (keypad_keys.h) of a key-down whose character comes as
// the next text input: the keypad's signs, and its digits while Num Lock is
// on; 0 for any other key.
char keypadTextLetter(SDL_Keycode sym, uint16_t mod);

// The keys of one text-input event; a code point without a code page 437
// byte, or a malformed sequence, is typed as '?'. A single key typed by the
// keypad is given its `keypadLetter` (keypadTextLetter of its key-down).
KeyQueue textInputKeys(std::string_view utf8, char keypadLetter = 0);

}  // namespace zonedial::platform
