// The help text of the options menu: two parts written without a clear
// between them, each ended by a wait for any key. Sets no colours.
#pragma once

#include "program/session_state.h"

namespace zonedial {

void showHelp(SessionState& session);

}  // namespace zonedial
