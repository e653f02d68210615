// What a key sends down a terminal line: the bytes an xterm-like terminal
// produces for it, as the child program on our pseudo-terminal expects them.
#pragma once

#include <string>

#include "platform/key.h"

namespace zonedial::platform {

// Enter is CR, Backspace DEL (the line discipline's erase), Ctrl-Break and
// Ctrl-C the interrupt character; CP437 characters above 127 become UTF-8;
// extended keys become xterm sequences. Keys a terminal cannot send give "".
std::string keyBytes(Key key);

}  // namespace zonedial::platform
