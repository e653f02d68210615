// Whether the terminal database on this machine describes a terminal type,
// asked before the terminal front-end takes the terminal, so that a TERM
// it cannot use is told apart from every other failure.
#pragma once

#include <optional>

#include "frontends/terminal/terminal_style.h"

namespace zonedial::platform {

// True when a description for `term` (nullptr: $TERM) can be loaded. Writes
// nothing to the terminal and leaves no description loaded.
bool terminalDescribed(const char* term);

// The colour depth the description of `term` gives (as chooseDepth() in
// terminal_screen.h finds it once curses runs), or none when there is no
// description. Writes nothing and leaves no description loaded.
std::optional<ColourDepth> describedColourDepth(const char* term);

}  // namespace zonedial::platform
