// The page's keyboard as the window's: a keydown event of the browser is
// given the SDL key code and modifiers the window would have seen, and goes
// through the window's own table (frontends/common/sdl_keys.h); what the table leaves to
// text input is the event's character. Only the keys the program reads are
// taken from the browser; every other key keeps the browser's meaning (Tab
// moves the focus, F5 reloads, Ctrl+L goes to the address). This is the one
// table of what the page takes; pure, so it is checked natively.
#pragma once

#include <string_view>

#include "platform/key.h"

namespace zonedial::platform {

struct DomKeyEvent {
  std::string_view key;   // KeyboardEvent.key: "a", "Enter", "ArrowUp", "é"...
  std::string_view code;  // KeyboardEvent.code: "KeyA", "NumpadEnter", "Pause"...
  bool ctrl = false;
  bool alt = false;
  bool shift = false;
  bool meta = false;  // the system's key (Cmd, Super): always the browser's
};

struct DomKeyResult {
  KeyQueue keys;            // what the program is typed
  bool handled = false;     // the page keeps the browser from acting on the key
  bool fullScreen = false;  // Alt+Enter: the page switches full screen
  bool copy = false;        // Ctrl+Shift+C: the page copies the screen's text
};

// Taken: the characters, Enter, Backspace, Esc, Ctrl+C and Ctrl-Break
// (Ctrl+Pause, which browsers name "Cancel", or Ctrl+\), the line editor's
// Left, Right, Home, End, Ins and Del, Alt+Enter and Ctrl+Shift+C. Left to
// the browser: Tab, the function keys, Up, Down, PgUp, PgDn, Ctrl with any
// other key (Ctrl+V pastes through the page's paste), Alt with any key but
// Enter, and every key with the system's key; the window's screenshot (F12)
// too, since the browser has its own.
DomKeyResult domKeyDown(const DomKeyEvent& event);

}  // namespace zonedial::platform
