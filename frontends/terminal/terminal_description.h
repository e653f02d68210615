// Whether the terminal database on this machine describes a terminal type,
// asked before the terminal front-end takes the terminal, so that a TERM
// it cannot use is told apart from every other failure.
#pragma once

namespace zonedial::platform {

// True when a description for `term` (nullptr: $TERM) can be loaded. Writes
// nothing to the terminal and leaves no description loaded.
bool terminalDescribed(const char* term);

}  // namespace zonedial::platform
