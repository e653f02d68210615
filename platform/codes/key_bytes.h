// What a key sends down a terminal line: the bytes an xterm-like terminal
// produces for it, as the child program on our pseudo-terminal expects them.
#pragma once

#include <string>

#include "platform/key.h"

namespace zonedial::platform {

// The modes a program on the line has set that change what keys send.
struct KeyModes {
  bool applicationCursor = false;  // DECCKM: arrows, Home and End as ESC O letters
  bool newline = false;            // LNM: Enter as CR LF
  bool operator==(const KeyModes&) const = default;
};

// Enter is CR (CR LF in newline mode), Backspace DEL (the line discipline's
// erase), Ctrl-Break and Ctrl-C the interrupt character, but Ctrl-Break typed
// as Ctrl-\ the quit character; CP437 characters above 127 become UTF-8;
// extended keys become xterm sequences, the cursor keys in their application
// form while that mode is set. Keys a terminal cannot send give "".
std::string keyBytes(Key key, KeyModes modes = {});

}  // namespace zonedial::platform
