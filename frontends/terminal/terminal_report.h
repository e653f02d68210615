// What the terminal front-end finds out about the terminal it runs on, as
// one line for a user who wonders why mode 8 looks as it does: the
// renderer, the cell size in pixels, the colours and the multiplexer, found
// the way the front-end finds them (the same queries, asked only where the
// front-end would ask them).
#pragma once

#include <optional>
#include <string>

#include "frontends/terminal/terminal_frontend.h"

namespace zonedial::platform {

// The line, ending in a newline; none when standard input or output is no
// terminal. Asks the terminal on them when the front-end would, which takes
// up to 100 ms; keys typed meanwhile are dropped.
std::optional<std::string> terminalReport(const TerminalOptions& options);

}  // namespace zonedial::platform
