// The help text of the options menu: two parts written without a clear
// between them, each ended by a wait for any key. Sets no colours.
#pragma once

#include "program/program.h"

namespace zonedial {

void showHelp(Program& program);

}  // namespace zonedial
