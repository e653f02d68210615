// The page's keyboard as the window's: a keydown event of the browser is
// given the SDL key code and modifiers the window would have seen, and goes
// through the window's own table (frontends/common/sdl_keys.h); what the table leaves to
// text input is the event's character. Pure, so it is checked natively.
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
};

struct DomKeyResult {
  KeyQueue keys;            // what the program is typed
  bool handled = false;     // the page keeps the browser from acting on the key
  bool fullScreen = false;  // Alt+Enter: the page switches full screen
};

// Ctrl-Break is Ctrl+Pause (which browsers name "Cancel") or Ctrl+\. The
// window's screenshot (F12) and clipboard keys (Ctrl+Shift+C, Ctrl+Shift+V)
// are left to the browser, which has its own.
DomKeyResult domKeyDown(const DomKeyEvent& event);

}  // namespace zonedial::platform
