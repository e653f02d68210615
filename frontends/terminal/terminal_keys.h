// Keys as curses reports them, turned into the old keyboard's keys. The same
// key means the same thing under xterm-256color, tmux-256color, screen and
// linux: sequences a terminal description lacks are added by
// addMissingKeySequences.
//
// Ctrl-Break has no key of its own on a terminal: Ctrl-\ (byte 0x1C) stands
// for it (raw mode keeps that byte from raising SIGQUIT). Ctrl-Z suspends
// the program as in any terminal program.
#pragma once

#include <cstdint>

#include "platform/key.h"

namespace zonedial::platform {

struct KeyEvent {
  enum class Kind : uint8_t { none, key, resize, suspend };
  Kind kind = Kind::none;
  Key key;
  bool operator==(const KeyEvent&) const = default;
};

inline constexpr char32_t kCtrlBreakByte = 0x1C;  // Ctrl-Backslash
inline constexpr char32_t kSuspendByte = 0x1A;    // Ctrl-Z

// `functionKey` is true when curses returned KEY_CODE_YES (code is a KEY_*
// value); otherwise code is a character. `utf8` says whether characters are
// Unicode (else bytes of an ASCII locale).
KeyEvent translateKey(bool functionKey, uint32_t code, bool utf8 = true);

// Teaches curses the xterm and linux-console sequences for the keys above
// that the terminal description does not define. Needs an open screen.
void addMissingKeySequences();

}  // namespace zonedial::platform
