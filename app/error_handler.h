// The program's one handler for failures of console operations. The start-up
// installs it with setErrorTrap before anything else; the console enters it
// when an operation fails and runs that operation again once it ends.
#pragma once

#include "program/session_state.h"

namespace zonedial {

// For "File not found" it apologises and gives the user a complete notepad
// run, in which the missing file can be written; for every code it then ends
// with resumeAfterError. A failure while it runs is not handled again: the
// console ends the program with the error report.
void handleTrappedError(SessionState& session);

}  // namespace zonedial
