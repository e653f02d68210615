// What a key sends down a terminal line: the bytes an xterm-like terminal
// produces for it, as the child program on our pseudo-terminal expects them.
#pragma once

#include <string>
#include <string_view>

#include "platform/key.h"

namespace zonedial::platform {

// The modes a program on the line has set that change what keys send.
struct KeyModes {
  bool applicationCursor = false;  // DECCKM: arrows, Home and End as ESC O letters
  bool newline = false;            // LNM: Enter as CR LF
  bool applicationKeypad = false;  // DECKPAM: keypad keys as ESC O letters
  bool bracketedPaste = false;     // mode 2004: a paste between ESC [ 200~ and ESC [ 201~
  bool operator==(const KeyModes&) const = default;
};

// Enter is CR (CR LF in newline mode), Backspace DEL (the line discipline's
// erase), Ctrl-Break and Ctrl-C the interrupt character, but Ctrl-Break typed
// as Ctrl-\ the quit character; CP437 characters above 127 become UTF-8;
// extended keys become xterm sequences, the cursor keys in their application
// form while that mode is set, and keypad keys ESC O and their letter while
// application keypad mode is set (else what they type). Keys a terminal
// cannot send give "", a paste's mark too (pasteBytes sends the paste).
std::string keyBytes(Key key, KeyModes modes = {});

// Pasted UTF-8 text as a terminal hands it on: line ends as CR, and
// between the marks of a bracketed paste when that mode is set. The end
// mark is taken out of the text wherever it stands (also where taking one
// out makes another), so no paste ends its bracket early and types the
// rest as keys.
std::string pasteBytes(std::string_view text, KeyModes modes = {});

}  // namespace zonedial::platform
