// The program's spine: the start-up sequence, the prefix prompt's three
// steps, and the one loop that runs steps until the program ends (only
// by ProgramEnd, thrown from the console).
#pragma once

#include "program/session_state.h"

namespace zonedial {

// Installs the error trap and the exchange data, reads both settings files,
// shows the start-up pages and the title chosen by DisplayType, and sets
// GraphicsLevel. Gives askPrefixAfterTitle.
Step startUp(SessionState& session);

// A line of 80 blanks under the title. Gives askPrefix.
Step askPrefixAfterTitle(SessionState& session);

// Clears the screen, rewinds the DirectoryStream, writes the banner. Gives askPrefixAgain.
Step askPrefix(SessionState& session);

// The question and the number prompt, with its checks: 0 ends the program,
// 99 gives optionsMenu, numbers outside 99..999 the complaint and
// askPrefixAgain, every other number findCity.
Step askPrefixAgain(SessionState& session);

// Runs one step and gives the next.
Step runStep(SessionState& session, Step step);

// startUp, then steps one after another; leaves only by ProgramEnd.
[[noreturn]] void runPromptLoop(SessionState& session);

}  // namespace zonedial
