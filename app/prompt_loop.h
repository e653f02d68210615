// The program's spine: the start-up sequence, the prefix prompt's three
// entries, and the one loop that runs entries until the program ends (only
// by ProgramEnd, thrown from the console).
#pragma once

#include "program/program.h"

namespace zonedial {

// Installs the error trap and the exchange data, reads both settings files,
// shows the start-up pages and the title chosen by DisplayType, and sets
// GraphicsLevel. Gives askPrefixAfterTitle.
Entry startUp(Program& program);

// A line of 80 blanks under the title. Gives askPrefix.
Entry askPrefixAfterTitle(Program& program);

// Clears the screen, rewinds the DirectoryStream, writes the banner. Gives askPrefixAgain.
Entry askPrefix(Program& program);

// The question and the number prompt, with its checks: 0 ends the program,
// 99 gives optionsMenu, numbers outside 99..999 the complaint and
// askPrefixAgain, every other number findCity.
Entry askPrefixAgain(Program& program);

// Runs one entry and gives the next.
Entry runEntry(Program& program, Entry entry);

// startUp, then entries one after another; leaves only by ProgramEnd.
[[noreturn]] void runZonedial(Program& program);

}  // namespace zonedial
