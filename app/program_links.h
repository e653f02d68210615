// Where the prompt loop meets the parts written beside it: the options menu
// and the error handler. Kept in one place so each link is one line to change.
#pragma once

#include "app/program.h"

namespace zonedial {

// The options menu; gives the entry it leaves by.
Entry enterOptionsMenu(Program& program);

// Installs the program-wide error handler with setErrorTrap.
void installErrorTrap(Program& program);

}  // namespace zonedial
