// Keys as curses reports them, turned into the old keyboard's keys. The same
// key means the same thing under xterm-256color, tmux-256color, screen and
// linux: sequences a terminal description lacks are added by
// addMissingKeySequences.
//
// Ctrl-Break has no key of its own on a terminal: Ctrl-\ (byte 0x1C) stands
// for it (raw mode keeps that byte from raising SIGQUIT), as Key::ctrlBackslash,
// so that a child program still gets it as its quit character. Ctrl-Z suspends
// the program as in any terminal program.
//
// The keypad, which curses' keypad mode puts in application mode, sends
// ESC O and a letter; each is taught to curses as its own key and becomes
// what it types, its letter kept (keypad_keys.h).
//
// A bracketed paste (ESC[200~ text ESC[201~, asked for by
// kBracketedPasteOn) arrives as one block: its text is gathered by
// PastedText and typed as pasteKeys (platform/codes/paste_keys.h) says, so
// control characters in it act as no keys and its length costs nothing
// beyond what it types.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/key.h"

namespace zonedial::platform {

struct KeyEvent {
  enum class Kind : uint8_t { none, key, resize, suspend, pasteStart, pasteEnd };
  Kind kind = Kind::none;
  Key key;
  bool operator==(const KeyEvent&) const = default;
};

inline constexpr char32_t kCtrlBreakByte = 0x1C;  // Ctrl-Backslash
inline constexpr char32_t kSuspendByte = 0x1A;    // Ctrl-Z

inline constexpr const char* kBracketedPasteOn = "\x1b[?2004h";
inline constexpr const char* kBracketedPasteOff = "\x1b[?2004l";

// `functionKey` is true when curses returned KEY_CODE_YES (code is a KEY_*
// value); otherwise code is a character. `utf8` says whether characters are
// Unicode (else bytes of an ASCII locale).
KeyEvent translateKey(bool functionKey, uint32_t code, bool utf8 = true);

// Teaches curses the xterm and linux-console sequences for the keys above
// that the terminal description does not define, and the marks around a
// bracketed paste. Needs an open screen.
void addMissingKeySequences();

// The text of one bracketed paste, fed the characters between its marks.
// It keeps what the paste types (up to its first line end, without control
// characters) and of that no more than any entry can use, so a paste of
// any size takes little memory.
class PastedText {
 public:
  static constexpr std::size_t kKeptBytes = 4096;

  // `utf8`: characters are Unicode; else bytes of an ASCII locale.
  void add(uint32_t code, bool utf8);
  // The keys the paste types; the text is empty again afterwards.
  KeyQueue take();

 private:
  std::string text_;
  bool lineEnded_ = false;
};

}  // namespace zonedial::platform
