// The parts of runShell that need no command interpreter, shared by the
// pseudo-terminal shell and the web page's stand-in: the wide, page-by-page
// directory listing for "dir/w/p", and waiting for any key.
#pragma once

#include "console/shell.h"

namespace zonedial {

// Waits until a key is typed and takes it; returns early when the program
// must end or no key can come.
void waitForAnyKey(ShellSession& session);

// The current directory's names in five columns, stopping after each full
// screen until a key is pressed.
void runWideListing(ShellSession& session);

}  // namespace zonedial
