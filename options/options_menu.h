// The options menu, reached by 99 at the prefix prompt: notepad, shell,
// help, back, reconfigure, quit, each chosen by one letter (capital or
// small). It loops, redrawing from a cleared screen, until it is left.
#pragma once

#include "program/session_state.h"

namespace zonedial {

// Returns Step::askPrefix for "B"/"b". The reconfigure entry (runProgram)
// and the quit entry (endProgram) end the program by throwing ProgramEnd, so
// they never return.
Step optionsMenu(SessionState& session);

}  // namespace zonedial
